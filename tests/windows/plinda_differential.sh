#!/bin/sh
# plinda.exe under Wine against the Linux plinda on the same Kolvander
# folders: the five transfer files must be byte for byte the same, the runs
# must end the same way (exit code, standard output and error), and neither
# may change a Kolvander file.
#
# The messages are compared apart from what differs by design: the line ends
# (Windows writes CR LF), the separators (Windows keeps them as typed
# where Linux reads every backslash as "/"), and the join of a folder and a
# file's name in a message (Windows writes the folder text and "\Klan.dta",
# Linux one "/" between them, whatever the folder text ends in). Names are UTF-8 on both: both
# are typed the same bytes, and both write them back unchanged into a pipe.
#
# CASES is "folders" (sample folders, good and damaged) or "full-disk" (the
# disk fills up while the transfer files are written: that needs a file
# system of each run's own, so root; without one the cases are skipped with
# exit code 77).
#
# usage: plinda_differential.sh CASES LINUX_PLINDA LINUX_SAMPLE_WRITER PLINDA_EXE WINE_RUN
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
cases=$1
linux_plinda=$(absolute "$2") sample_writer=$(absolute "$3")
plinda_exe=$(absolute "$4") wine_run=$(absolute "$5")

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

# The messages of a run (SIDE FILE) with the differences by design taken out.
comparable_text() {
  if [ "$1" = windows ]; then
    sed -E 's#[/\\]?\\((Klan|Arti|Afre99|Rond|WinKlant|WinAbon|WinArtik|WinAfrek|WinRonde)\.dta)#/\1#g' "$2"
  else
    cat "$2"
  fi | tr -d '\r' | tr '\\' '/'
}

# run_case NAME FOLDER TYPED: the folder (made by the caller in
# $scratch/NAME/source) is copied for each plinda, a file of two names
# copied as one file of two names; both are started in the folder above
# their copy with TYPED as what the user types.
run_case() {
  case_name=$1 folder=$2 typed=$3
  base=$scratch/$case_name
  for side in linux windows; do
    mkdir -p "$base/$side"
    if [ -d "$base/source" ]; then
      mkdir -p "$base/$side/$folder"
      cp -R --preserve=links "$base/source/." "$base/$side/$folder"
    fi
  done
  linux_code=0
  (cd "$base/linux" && printf '%s' "$typed" | "$linux_plinda" >out 2>err) || linux_code=$?
  windows_code=0
  (cd "$base/windows" && printf '%s' "$typed" | "$wine_run" "$plinda_exe" >out 2>err) ||
    windows_code=$?

  [ "$linux_code" = "$windows_code" ] || fail "exit code $windows_code, Linux $linux_code"
  for stream in out err; do
    if ! comparable_text linux "$base/linux/$stream" >"$base/linux.$stream" ||
       ! comparable_text windows "$base/windows/$stream" >"$base/windows.$stream" ||
       ! diff "$base/linux.$stream" "$base/windows.$stream" >"$base/$stream.diff"; then
      fail "standard $stream differs:"
      cat "$base/$stream.diff"
    fi
  done
  if [ -d "$base/source" ]; then
    linux_files=$(cd "$base/linux/$folder" && ls)
    windows_files=$(cd "$base/windows/$folder" && ls)
    [ "$linux_files" = "$windows_files" ] ||
      fail "files $(echo $windows_files), Linux $(echo $linux_files)"
    for file in $linux_files; do
      cmp -s "$base/linux/$folder/$file" "$base/windows/$folder/$file" 2>/dev/null ||
        fail "$file differs"
    done
    for file in Klan.dta Arti.dta Afre99.dta Rond.dta; do
      [ -f "$base/source/$file" ] || continue
      for side in linux windows; do
        cmp -s "$base/source/$file" "$base/$side/$folder/$file" || fail "$side changed $file"
      done
    done
  fi
  echo "$case_name: exit code $linux_code on both"
}

sample() {  # sample NAME CUSTOMERS SEED: a sample folder as the source of case NAME
  mkdir -p "$scratch/$1"
  "$sample_writer" "$scratch/$1/source" "$2" "$3" >/dev/null
}

# full_disk_case NAME ROOM: a sample folder on a file system of its own for
# each plinda, with ROOM KiB free beside the legacy files (the messages are
# kept apart from it). Both runs must end with error 101, and each transfer
# file hold whole records only.
full_disk_case() {
  sample "$1" 300 1
  mount_small "$scratch/$1/source" "$2" "$scratch/$1/linux/shop" "$scratch/$1/windows/shop"
  run_case "$1" shop 'shop
'
  [ "$windows_code" = 101 ] || fail "exit code $windows_code, not 101 (disk write error)"
  for file in WinKlant:284 WinAbon:688 WinArtik:144 WinAfrek:60 WinRonde:8; do
    path=$scratch/$1/windows/shop/${file%:*}.dta
    [ -f "$path" ] || continue
    size=$(wc -c <"$path")
    [ $((size % ${file#*:})) = 0 ] || fail "${file%:*}.dta ends in a partial record ($size bytes)"
  done
}

folder_cases() {
  # A folder with accented letters and a blank in its name, typed with a
  # trailing backslash as a DOS user would.
  sample accented 300 1
  run_case accented "Bäckerij Müller" 'Bäckerij Müller\
'

  # Another shop's folder, typed so too; and one with letters outside
  # Windows-1252, which no ANSI name can hold, whose missing Rond.dta names
  # the folder in the message.
  sample zoe 300 2
  run_case zoe "Winkel Zoë" 'Winkel Zoë\
'
  sample beyond_ansi 300 6
  rm "$scratch/beyond_ansi/source/Rond.dta"
  run_case beyond_ansi "Łódź Ωmega" 'Łódź Ωmega
'

  sample larger 2000 7
  run_case larger shop 'shop
'

  # Transfer files left over from an earlier, larger run are written anew.
  sample leftovers 300 3
  for file in WinKlant WinAbon WinArtik WinAfrek WinRonde; do
    head -c 100000 /dev/urandom >"$scratch/leftovers/source/$file.dta"
  done
  run_case leftovers shop 'shop
'

  # A partial last record: a run-time error, with its number as exit code.
  sample partial 300 4
  printf 'abcde' >>"$scratch/partial/source/Arti.dta"
  run_case partial shop 'shop
'

  # WinKlant.dta a second name of Klan.dta (a hard link): refused as a link,
  # before it is emptied, so Klan.dta keeps its bytes.
  sample second_name 300 8
  ln "$scratch/second_name/source/Klan.dta" "$scratch/second_name/source/WinKlant.dta"
  run_case second_name shop 'shop
'

  # A legacy file that is missing; the input ends at "Druk op Enter".
  sample missing 300 5
  rm "$scratch/missing/source/Rond.dta"
  run_case missing shop 'shop
'

  # A folder that does not exist, and input that ends before any folder.
  run_case no_folder nowhere 'nowhere
'
  run_case no_input nowhere ''
}

full_disk_cases() {
  if ! may_mount "$scratch"; then
    echo "skipped: this user may not mount a file system, which the full-disk cases need"
    exit 77
  fi
  # The five transfer files of the sample take 84, 200, 8, 28 and 4 KiB of
  # room; each case leaves room up to the middle of one of them, which is
  # also the middle of a record, or up to the last file exactly, whose first
  # record then finds no room at all.
  full_disk_case disk_full_klant 40
  full_disk_case disk_full_abon 100
  full_disk_case disk_full_artik 288
  full_disk_case disk_full_afrek 304
  full_disk_case disk_full_ronde 320
}

case $cases in
  folders) folder_cases ;;
  full-disk) full_disk_cases ;;
  *) echo "plinda_differential.sh: CASES is folders or full-disk, not $cases" >&2; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures difference(s) between plinda.exe and the Linux plinda"
  exit 1
fi
echo "plinda.exe and the Linux plinda agree"
