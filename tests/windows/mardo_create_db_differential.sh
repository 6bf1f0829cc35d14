#!/bin/sh
# mardo-create-db.exe under Wine against the Linux mardo-create-db: the
# Mardo.db each makes, read by the Linux sqlite3, must have the same schema
# and the same file settings, and be whole. The folder's name has letters
# that Windows' ANSI code page 1252 lacks, as the command line passes them.
# Each run must end alike: in a folder that is there, in one that is missing
# with its parents, in an absolute one (on Windows with a drive letter and
# backslashes), and on a Mardo.db that is there already. Its messages name
# paths with the platform's separator only: "/" on Linux, "\" on Windows.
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
failed=0
folder="Winkel Zoë Ωmega"
missing="nieuw/winkel/$folder"
mkdir -p "$scratch/linux/$folder" "$scratch/windows/$folder"

# run SIDE CASE ARG...: the program of SIDE (linux or windows) in
# $scratch/SIDE with ARG...; its exit status, standard output and standard
# error (without Windows' carriage returns) in $scratch/SIDE.CASE.*.
run() {
  side=$1 case_name=$2
  shift 2
  if [ "$side" = linux ]; then
    set -- "$linux_create_db" "$@"
  else
    set -- "$wine_run" "$create_db_exe" "$@"
  fi
  output=$scratch/$side.$case_name
  status=0
  (cd "$scratch/$side" && "$@" >"$output.raw-out" 2>"$output.raw-err" </dev/null) || status=$?
  echo "$status" >"$output.status"
  for stream in out err; do tr -d '\r' <"$output.raw-$stream" >"$output.$stream"; done
}

# same CASE: both runs of CASE gave the same exit status, and lines that name
# each path with the platform's separator only; the Windows lines, "\" read
# as "/" and the Windows side's absolute folder as the Linux side's, are the
# Linux lines.
same() {
  if ! cmp -s "$scratch/linux.$1.status" "$scratch/windows.$1.status"; then
    echo "$1: exit status $(cat "$scratch/windows.$1.status") on Windows," \
      "$(cat "$scratch/linux.$1.status") on Linux"
    failed=1
  fi
  for stream in out err; do
    linux=$scratch/linux.$1.$stream windows=$scratch/windows.$1.$stream
    if grep -q '\\' "$linux"; then
      echo "$1: the Linux standard $stream names a path with a backslash:"
      cat "$linux"
      failed=1
    fi
    if grep -q / "$windows"; then
      echo "$1: the Windows standard $stream names a path with a slash:"
      cat "$windows"
      failed=1
    fi
    tr '\\' / <"$windows" | sed "s#Z:$scratch/windows/#$scratch/linux/#g" >"$windows.read"
    if ! cmp -s "$linux" "$windows.read"; then
      echo "$1: the Windows standard $stream differs from the Linux one's"
      diff "$linux" "$windows.read" || true
      failed=1
    fi
  done
}

run linux there "$folder"
run windows there "$folder"
same there
run linux missing "$missing"
run windows missing "$missing"
same missing
run linux absolute "$scratch/linux/absoluut/Mardo"
run windows absolute "$(printf 'Z:%s' "$scratch/windows/absoluut/Mardo" | tr / '\\')"
same absolute
run linux again "$folder"
run windows again "$folder"
same again
[ "$(cat "$scratch/linux.there.status")" -eq 0 ] || { echo "the Linux run failed"; failed=1; }
[ "$(cat "$scratch/linux.again.status")" -eq 1 ] ||
  { echo "the second Linux run did not refuse the Mardo.db that is there"; failed=1; }

# What a program that opens the file sees of it.
describe() {
  sqlite3 "$1" .schema
  for pragma in page_size encoding auto_vacuum journal_mode user_version application_id \
                integrity_check; do
    printf '%s: %s\n' "$pragma" "$(sqlite3 "$1" "PRAGMA $pragma")"
  done
}
for made in "$folder" "$missing" absoluut/Mardo; do
  for side in linux windows; do
    if [ ! -f "$scratch/$side/$made/Mardo.db" ]; then
      echo "$side: no Mardo.db in $made"
      failed=1
      continue 2
    fi
    describe "$scratch/$side/$made/Mardo.db" >"$scratch/$side.txt"
  done
  if ! diff "$scratch/linux.txt" "$scratch/windows.txt"; then
    echo "the Mardo.db of mardo-create-db.exe in $made differs from the Linux one's"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "mardo-create-db.exe and the Linux mardo-create-db make the same Mardo.db and name it alike"
