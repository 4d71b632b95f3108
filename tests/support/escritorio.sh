#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a user meets the program: an X server (Xvfb, on a display
# it picks free itself) with a window manager (openbox). Each command gets its own, so tests run in
# parallel never take each other's focus. Both are stopped when the command ends, however it ends.
#   tests/support/escritorio.sh command [args...]
set -u

# Listing a test program's cases needs no desktop.
for a in "$@"; do
  [ "$a" = "--gtest_list_tests" ] && exec "$@"
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/qx-escritorio.XXXXXX")
xvfb=
wm=
terminar() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$dir/pantalla" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$dir/pantalla" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/pantalla" ]; then
  echo "escritorio: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -dc 0-9 <"$dir/pantalla")"
export QT_QPA_PLATFORM=xcb

openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  echo "escritorio: openbox did not start on $DISPLAY" >&2
  cat "$dir/openbox.log" >&2
  exit 1
fi

"$@"
