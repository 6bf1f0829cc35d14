#!/bin/sh
# mardo-migrate.exe under Wine against the Linux mardo-migrate on the same
# shops: the runs must end with the same exit code, leave the same Mardo.db
# (its .dump), the same transfer files, and the same report, JSON summary and
# messages.
#
# Compared apart from what differs by design: the times and seconds, the
# backup's name, the line ends of the messages, the separators of paths
# (Windows writes "\"), the join of a folder and a file's name in a message
# (Windows writes the folder text and "\Klan.dta", Linux one "/" between
# them, whatever the folder text ends in), and where each side's folders are
# (Wine shows the Linux folder /x as Z:\x).
#
# usage: migrate_differential.sh LINUX_BUILD MIGRATE_EXE WINE_RUN
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
linux_build=$(absolute "$1") migrate_exe=$(absolute "$2") wine_run=$(absolute "$3")
linux_migrate=$linux_build/tools/migrate/mardo-migrate
sample_writer=$linux_build/tools/sample_kolvander/kolvander-sample
create_db=$linux_build/tools/mardo_db/mardo-create-db
export LC_ALL=C.UTF-8

# shellcheck source=tests/windows/full_disk.sh
. "$(dirname "$0")/full_disk.sh"

scratch=$(mktemp -d)
mounted=""
trap 'for folder in $mounted; do umount "$folder"; done; rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL $case_name: $*"
  failures=$((failures + 1))
}

# A folder joined to a file's name in a message on Windows, as Linux writes it.
transfer_and_legacy_names='Klan|Arti|Afre99|Rond|WinKlant|WinAbon|WinArtik|WinAfrek|WinRonde'
message_join="s#[/\\\\]?\\\\(($transfer_and_legacy_names)\\.dta)#/\\1#g"

# A text of one side with what differs by design masked. SIDE is linux or
# windows; the side's folder stands as BASE.
masked() {
  if [ "$1" = windows ]; then sed -E "$message_join" "$2"; else cat "$2"; fi |
    tr -d '\r' | tr '\\' '/' | sed -E \
    -e "s#Z:$scratch/$case_name/$1#BASE#g" -e "s#$scratch/$case_name/$1#BASE#g" \
    -e 's#Mardo-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}(-[0-9]+)?\.db#Mardo-BACKUP.db#g' \
    -e 's#[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}#TIME#g' \
    -e 's#^Migrated: .*#Migrated: TIME#' -e 's#[0-9]+\.[0-9]{3}#S#g'
}

# The JSON summary of one side, its strings' separators as "/" (after the
# message join on Windows) and its seconds as S, then masked.
masked_json() {
  python3 -c 'import json, re, sys
join = sys.argv[2] == "windows"
def walk(value):
    if isinstance(value, str):
        if join: value = re.sub(r"[/\\]?\\((" + sys.argv[3] + r")\.dta)", r"/\1", value)
        return value.replace("\\", "/")
    if isinstance(value, list): return [walk(v) for v in value]
    if isinstance(value, dict):
        return {k: "S" if k.endswith("seconds") else walk(v) for k, v in value.items()}
    return value
print(json.dumps(walk(json.load(open(sys.argv[1], encoding="utf-8"))), indent=1, ensure_ascii=False))' \
    "$2" "$1" "$transfer_and_legacy_names" >"$2.plain" && masked "$1" "$2.plain"
}

# run_case NAME KOLVANDER MARDO EXIT [OPTION...]: the shop made by the caller
# in $scratch/NAME/kolvander and (if there) $scratch/NAME/mardo is copied for
# each side, as the folders KOLVANDER and MARDO; both programs run in the
# folder above them with the options, and must end with EXIT. With
# ABSOLUTE=1 the folders are given as absolute paths, on Windows with its
# drive letter and backslashes.
run_case() {
  case_name=$1 kolvander=$2 mardo=$3 expected=$4
  shift 4
  base=$scratch/$case_name
  for side in linux windows; do
    mkdir -p "$base/$side/$kolvander" "$base/$side/$mardo"
    cp -r "$base/kolvander/." "$base/$side/$kolvander"
    [ -d "$base/mardo" ] && cp -r "$base/mardo/." "$base/$side/$mardo"
  done
  linux_kolvander=$kolvander linux_mardo=$mardo
  windows_kolvander=$kolvander windows_mardo=$mardo
  if [ "${ABSOLUTE:-0}" = 1 ]; then
    linux_kolvander=$base/linux/$kolvander linux_mardo=$base/linux/$mardo
    windows_kolvander=$(printf 'Z:%s' "$base/windows/$kolvander" | tr / '\\')
    windows_mardo=$(printf 'Z:%s' "$base/windows/$mardo" | tr / '\\')
  fi
  linux_code=0
  (cd "$base/linux" && "$linux_migrate" --waar 2 --wanneer 6 --report report.txt \
    --summary summary.json "$@" "$linux_kolvander" "$linux_mardo" >out 2>err </dev/null) ||
    linux_code=$?
  windows_code=0
  (cd "$base/windows" && "$wine_run" "$migrate_exe" --waar 2 --wanneer 6 --report report.txt \
    --summary summary.json "$@" "$windows_kolvander" "$windows_mardo" >out 2>err </dev/null) ||
    windows_code=$?

  [ "$linux_code" = "$expected" ] || fail "Linux exit code $linux_code, not $expected"
  [ "$windows_code" = "$linux_code" ] || fail "exit code $windows_code, Linux $linux_code"
  for file in out err report.txt; do
    [ -f "$base/linux/$file" ] || [ -f "$base/windows/$file" ] || continue
    masked linux "$base/linux/$file" >"$base/linux.$file" 2>/dev/null || true
    masked windows "$base/windows/$file" >"$base/windows.$file" 2>/dev/null || true
    diff "$base/linux.$file" "$base/windows.$file" >"$base/$file.diff" ||
      { fail "$file differs:"; cat "$base/$file.diff"; }
  done
  masked_json linux "$base/linux/summary.json" >"$base/linux.json"
  masked_json windows "$base/windows/summary.json" >"$base/windows.json"
  diff "$base/linux.json" "$base/windows.json" >"$base/json.diff" ||
    { fail "the JSON summary differs:"; cat "$base/json.diff"; }
  for side in linux windows; do
    db=$base/$side/$mardo/Mardo.db
    if [ -f "$db" ]; then sqlite3 "$db" .dump >"$base/$side.dump"; else echo none >"$base/$side.dump"; fi
    (cd "$base/$side" && find . -name '*.dta' -exec sha256sum {} + | sort -k2) >"$base/$side.dta"
  done
  cmp -s "$base/linux.dump" "$base/windows.dump" || fail "Mardo.db differs (.dump)"
  diff "$base/linux.dta" "$base/windows.dta" >/dev/null || fail "the transfer files differ"
  echo "$case_name: exit code $linux_code on both"
}

shop() {  # shop NAME CUSTOMERS SEED: Kolvander's files and an empty Mardo.db
  mkdir -p "$scratch/$1/kolvander" "$scratch/$1/mardo"
  "$sample_writer" "$scratch/$1/kolvander" "$2" "$3" >/dev/null
  "$create_db" "$scratch/$1/mardo" >/dev/null
}

converted() {  # converted NAME: the shop's transfer files beside its Kolvander files
  mkdir -p "$scratch/$1/throwaway"
  "$linux_migrate" --waar 1 --wanneer 1 --create --no-backup "$scratch/$1/kolvander" \
    "$scratch/$1/throwaway" >/dev/null 2>&1
  rm -rf "$scratch/$1/throwaway"
}

# Accented letters and blanks in both folders' names.
shop accented 300 1
run_case accented "Winkel Zoë" "Mardo Zoë" 0

shop larger 2000 7
run_case larger kolv mardo 0

# Absolute folders: on Windows a drive letter and backslashes.
shop absolute 300 9
ABSOLUTE=1 run_case absolute "Winkel Zoë" mardo 0

# Customers cut inside a record: the import stops there.
shop cut 300 2
converted cut
truncate -s -100 "$scratch/cut/kolvander/WinKlant.dta"
run_case cut kolv mardo 4 --transfer-only

shop no_bills 300 3
converted no_bills
rm "$scratch/no_bills/kolvander/WinAfrek.dta"
run_case no_bills kolv mardo 4 --transfer-only

# Tables that already hold rows: refused, or added behind them.
for name in filled filled_append; do
  shop $name 300 4
  "$linux_migrate" --waar 1 --wanneer 1 --no-backup "$scratch/$name/kolvander" \
    "$scratch/$name/mardo" >/dev/null 2>&1
done
run_case filled kolv mardo 5
run_case filled_append kolv mardo 0 --append

shop dry_run 300 5
run_case dry_run kolv mardo 0 --dry-run

shop transfer_dir 300 6
run_case transfer_dir kolv mardo 0 --transfer-dir transfers

# A missing Kolvander file with --create: no Mardo.db is left.
mkdir -p "$scratch/no_parts/kolvander"
"$sample_writer" "$scratch/no_parts/kolvander" 100 8 >/dev/null
rm "$scratch/no_parts/kolvander/Arti.dta"
run_case no_parts kolv mardo 3 --create

# A disk that fills up while the transfer files are written, in the middle
# of a block of records: the Kolvander folder of each side on a file system
# of its own with ROOM KiB free beside the legacy files (the transfer files
# of the sample take 84, 200, 8, 28 and 4 KiB). Both end with plinda's error
# 101 as a failed conversion, and keep the same transfer files (run_case),
# the Linux ones whole records only (tests/robustness). They need root, to
# mount; without it they are left out.
full_disk_case() {  # full_disk_case NAME ROOM
  shop "$1" 300 1
  mount_small "$scratch/$1/kolvander" "$2" "$scratch/$1/linux/kolv" "$scratch/$1/windows/kolv"
  run_case "$1" kolv mardo 3
  grep -q "^Runtime error 101: write error in .*: the disk is full" "$scratch/$1/linux/err" ||
    fail "no error 101 for the full disk: $(cat "$scratch/$1/linux/err")"
}
if may_mount "$scratch"; then
  full_disk_case disk_full_klant 40
  full_disk_case disk_full_abon 150
  full_disk_case disk_full_afrek 304
else
  echo "full disk: left out, this user may not mount a file system"
fi

# A PDF report: this build lays out none, and says so before anything
# changes.
case_name=pdf
shop pdf 50 10
before=$(sqlite3 "$scratch/pdf/mardo/Mardo.db" .dump)
pdf_code=0
(cd "$scratch/pdf" && "$wine_run" "$migrate_exe" --waar 1 --wanneer 1 --report verslag.pdf \
  kolvander mardo >out 2>err </dev/null) || pdf_code=$?
[ "$pdf_code" = 1 ] || fail "exit code $pdf_code, not 1"
grep -q "print the report from travin" "$scratch/pdf/err" || fail "no word of travin: $(cat "$scratch/pdf/err")"
[ "$(sqlite3 "$scratch/pdf/mardo/Mardo.db" .dump)" = "$before" ] || fail "Mardo.db changed"
[ ! -e "$scratch/pdf/verslag.pdf" ] && [ ! -e "$scratch/pdf/kolvander/WinKlant.dta" ] ||
  fail "files were written"
echo "pdf: refused with exit code $pdf_code"

if [ "$failures" -ne 0 ]; then
  echo "$failures difference(s) between mardo-migrate.exe and the Linux mardo-migrate"
  exit 1
fi
echo "mardo-migrate.exe and the Linux mardo-migrate agree"
