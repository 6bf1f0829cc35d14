#!/bin/sh
# The Linux side of travin.exe's tests: a sample's transfer files, an empty
# Mardo.db, and what the Linux kit makes of them (mardo-migrate
# --transfer-only runs the automatic import of travin with the same rules
# and writes its report lines on standard output).
#   travin_fixture.sh LINUX_BUILD FOLDER
set -eu
linux=$1 folder=$2
rm -rf "$folder"
mkdir -p "$folder/kolvander" "$folder/mardo" "$folder/expected" "$folder/window"
"$linux/tools/sample_kolvander/kolvander-sample" "$folder/kolvander" 30 >/dev/null
(cd "$folder/kolvander" && echo "$PWD/" | "$linux/prep/plinda" >/dev/null)
"$linux/tools/mardo_db/mardo-create-db" "$folder/mardo" >/dev/null
cp "$folder/mardo/Mardo.db" "$folder/expected/Mardo.db"
"$linux/tools/migrate/mardo-migrate" --waar Bank --wanneer "7 dagen" --transfer-only \
  --no-backup --append "$folder/kolvander" "$folder/expected" >"$folder/expected/report.txt" 2>/dev/null
sqlite3 "$folder/expected/Mardo.db" .dump >"$folder/expected/dump.sql"
