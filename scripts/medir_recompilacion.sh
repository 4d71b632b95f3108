#!/usr/bin/env bash
# Times the rebuild of the whole tree (every target ctest needs) after editing one source, in two builds
# made in this run: tests and benchmarks linked to the client's shared library (the default) and everything
# linked statically (-DQX_ENLAZADO_ESTATICO=ON).
#   scripts/medir_recompilacion.sh [source [repetitions]]
#   (defaults: src/planning/frmMov_ExplosionesExp.cpp, 3)
# QX_MEDIR_COMPARTIDO / QX_MEDIR_ESTATICO name build folders to use (configured and brought up to date
# here, then kept); without them each is a fresh folder under /tmp, removed afterwards.
# The two builds are timed in turns with ccache off, with every core; prints each rebuild's wall time and
# the ratio of the shortest of each side:
#   recompilacion compartido 9 s  estatico 58 s  ratio 0.16
set -euo pipefail
fuente=$(cd "$(dirname "$0")/.." && pwd)
archivo=${1:-src/planning/frmMov_ExplosionesExp.cpp}
veces=${2:-3}
[ -f "$fuente/$archivo" ] || { echo "no such source: $archivo" >&2; exit 1; }
jobs=$(nproc)
borrar=()
trap 'rm -rf "${borrar[@]}"' EXIT
carpeta() { # $1: given folder or empty
  if [ -n "$1" ]; then echo "$1"; else local d; d=$(mktemp -d /tmp/qx-recompilar-XXXXXX); echo "$d"; fi
}
compartido=$(carpeta "${QX_MEDIR_COMPARTIDO:-}")
estatico=$(carpeta "${QX_MEDIR_ESTATICO:-}")
[ -n "${QX_MEDIR_COMPARTIDO:-}" ] || borrar+=("$compartido")
[ -n "${QX_MEDIR_ESTATICO:-}" ] || borrar+=("$estatico")
cmake -S "$fuente" -B "$compartido" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_ENLAZADO_ESTATICO=OFF >/dev/null
# The static side as bench/ratios.d/recompilacion builds it: batches of eight.
cmake -S "$fuente" -B "$estatico" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_ENLAZADO_ESTATICO=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
for d in "$compartido" "$estatico"; do
  cmake --build "$d" -j"$jobs" >"$d/medir.log" 2>&1 || { tail -30 "$d/medir.log" >&2; exit 1; }
done
export CCACHE_DISABLE=1
segundos() { # $1: build folder; the file is touched first, as an editor saving it does
  touch "$fuente/$archivo"
  local inicio fin
  inicio=$(date +%s.%N)
  cmake --build "$1" -j"$jobs" >"$1/medir.log" 2>&1 || { tail -30 "$1/medir.log" >&2; exit 1; }
  fin=$(date +%s.%N)
  echo "$inicio $fin" | awk '{ printf "%.1f", $2 - $1 }'
}
mc="" me=""
for ((i = 1; i <= veces; i++)); do
  c=$(segundos "$compartido")
  e=$(segundos "$estatico")
  echo "rebuild $i: compartido $c s  estatico $e s" >&2
  mc=$(echo "$mc $c" | awk '{ m = $1; for (i = 2; i <= NF; i++) if ($i < m) m = $i; print m }')
  me=$(echo "$me $e" | awk '{ m = $1; for (i = 2; i <= NF; i++) if ($i < m) m = $i; print m }')
done
echo "$mc $me" | awk '{ printf "recompilacion compartido %.1f s  estatico %.1f s  ratio %.2f\n", $1, $2, $1 / $2 }'
