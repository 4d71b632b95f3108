#!/usr/bin/env bash
# Builds the program and the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan,
# runs the whole suite there, then the random-input run over every window on a desktop of its own
# (Xvfb with openbox).
#   scripts/sanitizers.sh [seconds of the random run (default 600)] [seed (default 1)]
#   QX_SOLO_AZAR=1 skips the suite; QX_SOLO_SUITE=1 skips the random run.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-600}
semilla=${2:-1}
. ./scripts/deps.sh
instalar_dependencias
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$(nproc)" --target all qx-azar

# Any finding ends the process with an error; leaks of the libraries underneath are not ours, and neither
# is the strict-string report in libxkbcommon-x11 that every desktop test program meets (scripts/asan.supp).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

estado=0
if [ -z "${QX_SOLO_AZAR:-}" ]; then
  (cd build-asan && ctest --output-on-failure -j"$(nproc)" --timeout 900) || estado=1
fi
if [ -z "${QX_SOLO_SUITE:-}" ]; then
  QX_AZAR_SEGUNDOS=$segundos QX_AZAR_SEMILLA=$semilla tests/support/escritorio.sh build-asan/bin/qx-azar || estado=1
fi
exit $estado
