# Debian packages the build, the tests and the program need; installed with apt when missing.
# lld: links the shared client library and the programs several times faster than the default linker.
# qt6-translations-l10n: Qt's own buttons and dialogs in Spanish.
# xvfb, openbox, x11-utils, xdotool: the end-to-end tests run on an X server with a window manager, and
# click on it as a user does.
# qt6-base-private-dev: keys typed ahead across windows are held where Qt hands the window system's events on.
# libxcb1-dev: the window model tells the window manager which window a window is kept above.
# libxdamage1, libxi6, libxtst6: the user-felt benchmark rows watch the screen (XDamage, XInput 2 raw key and button
# times) and type through XTest, from python3 with ctypes.
QX_PAQUETES=(cmake ninja-build g++ pkg-config ccache qt6-base-dev qt6-base-private-dev libgl-dev libsqlite3-dev unixodbc-dev tdsodbc
  libsqliteodbc libzip-dev libxlsxwriter-dev libcurl4-openssl-dev libsodium-dev fonts-liberation
  fonts-dejavu-core qt6-translations-l10n libgtest-dev libbenchmark-dev python3-pyftpdlib poppler-utils python3-openpyxl
  xvfb openbox x11-utils xdotool lld libxcb1-dev libxdamage1 libxi6 libxtst6)

instalar_dependencias() {
  local faltan=()
  for p in "${QX_PAQUETES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
  done
  if [ ${#faltan[@]} -gt 0 ]; then
    echo "Installing: ${faltan[*]}"
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${faltan[@]}"
  fi
}
