#!/bin/sh
# mardo-create-db.exe under Wine against the Linux mardo-create-db: the
# Mardo.db each makes, read by the Linux sqlite3, must have the same schema
# and the same file settings, and be whole. The folder's name has letters
# that Windows' ANSI code page 1252 lacks, as the command line passes them.
#
# usage: mardo_create_db_differential.sh LINUX_CREATE_DB CREATE_DB_EXE WINE_RUN
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
linux_create_db=$(absolute "$1") create_db_exe=$(absolute "$2") wine_run=$(absolute "$3")
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "skipped: the comparison needs the sqlite3 program (Debian: sqlite3)"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folder="Winkel Zoë Ωmega"
mkdir -p "$scratch/linux/$folder" "$scratch/windows/$folder"
(cd "$scratch/linux" && "$linux_create_db" "$folder" >/dev/null)
(cd "$scratch/windows" && "$wine_run" "$create_db_exe" "$folder" </dev/null >/dev/null)

# What a program that opens the file sees of it.
describe() {
  sqlite3 "$1" .schema
  for pragma in page_size encoding auto_vacuum journal_mode user_version application_id \
                integrity_check; do
    printf '%s: %s\n' "$pragma" "$(sqlite3 "$1" "PRAGMA $pragma")"
  done
}
describe "$scratch/linux/$folder/Mardo.db" >"$scratch/linux.txt"
describe "$scratch/windows/$folder/Mardo.db" >"$scratch/windows.txt"
if ! diff "$scratch/linux.txt" "$scratch/windows.txt"; then
  echo "the Mardo.db of mardo-create-db.exe differs from the Linux one's"
  exit 1
fi
echo "mardo-create-db.exe and the Linux mardo-create-db make the same Mardo.db"
