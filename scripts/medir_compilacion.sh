#!/usr/bin/env bash
# Times a clean build of the whole tree (every target ctest needs) without ccache, once per job count.
#   scripts/medir_compilacion.sh [jobs...]   (default: 8 2)
# QX_MEDIR_CMAKE adds configure options, e.g. -DQX_PCH=ON for the build with the shared
# precompiled headers.
# Each run configures a fresh folder under /tmp and removes it afterwards; prints wall and user+sys CPU.
set -euo pipefail
fuente=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- 8 2
export CCACHE_DISABLE=1
for jobs in "$@"; do
  dir=$(mktemp -d /tmp/qx-medir-XXXXXX)
  trap 'rm -rf "$dir"' EXIT
  # shellcheck disable=SC2086
  cmake -S "$fuente" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QX_MEDIR_CMAKE:-} >/dev/null
  inicio=$(date +%s.%N)
  # user+sys of the build and all its children (the compilers) come from bash's `times`.
  salida=$(bash -c 'cmake --build "$1" -j"$2" >"$1/build.log" 2>&1 || { tail -30 "$1/build.log" >&2; exit 1; }; times' _ "$dir" "$jobs")
  fin=$(date +%s.%N)
  hijos=$(echo "$salida" | tail -1)   # "<user>m<s>s <sys>m<s>s" of the children
  cpu=$(echo "$hijos" | awk '{ n = split($0, t, " "); s = 0; for (i = 1; i <= n; i++) { split(t[i], p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] } printf "%.0f", s }')
  wall=$(echo "$inicio $fin" | awk '{ printf "%.0f", $2 - $1 }')
  printf 'jobs %-3s wall %5s s   cpu (user+sys) %6s s\n' "$jobs" "$wall" "$cpu"
  rm -rf "$dir"
done
