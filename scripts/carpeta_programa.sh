#!/usr/bin/env bash
# Fills a program folder: the shipped settings files and the demo company database, when missing.
#   scripts/carpeta_programa.sh FOLDER      (qx-db is taken from FOLDER, or from $QX_DB)
# The settings hold passwords and the database operators' PINs: every one of these files, new or found
# there, is readable by its owner only.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bin="$1"
qxdb="${QX_DB:-$bin/qx-db}"
umask 077
[ -f "$bin/mAvo.ini" ] || cp "$raiz/dist/mAvo.ini" "$bin/mAvo.ini"
[ -f "$bin/QxConfig.Ini" ] || cp "$raiz/dist/QxConfig.Ini" "$bin/QxConfig.Ini"
# A demo database made by an older build lacks tables of this one: keep it aside and make a new one.
if [ -f "$bin/PlantaDemo.db" ] && ! "$qxdb" "$bin/PlantaDemo.db" check; then
  mv -f "$bin/PlantaDemo.db" "$bin/PlantaDemo.db.anterior"
  echo "The previous demo database was kept as $bin/PlantaDemo.db.anterior"
fi
[ -f "$bin/PlantaDemo.db" ] || "$qxdb" "$bin/PlantaDemo.db" init
# Older builds left the -wal and -shm files with the default mode.
for f in mAvo.ini QxConfig.Ini PlantaDemo.db PlantaDemo.db-wal PlantaDemo.db-shm PlantaDemo.db.anterior \
  Sistema_Zub.db Sistema_Zub.db-wal Sistema_Zub.db-shm; do
  [ -e "$bin/$f" ] && chmod 600 "$bin/$f"
done
exit 0
