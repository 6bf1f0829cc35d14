#!/bin/sh
# mardo-migrate.exe under Wine writes its result files as the Linux build
# does: a summary or report that names a file of the run is refused before
# anything changes, also on a wrong command line; a transfer file that is a
# hard link to Mardo.db is refused before anything changes; NUL and CON are
# devices, written to directly; two runs at once on one shop import it once.
# Every file of both folders is compared, byte for byte, before and after
# each refused run.
#
# usage: migrate_result_files.sh LINUX_BUILD MIGRATE_EXE WINE_RUN
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
linux_build=$(absolute "$1") migrate_exe=$(absolute "$2") wine_run=$(absolute "$3")
sample_writer=$linux_build/tools/sample_kolvander/kolvander-sample
create_db=$linux_build/tools/mardo_db/mardo-create-db
linux_migrate=$linux_build/tools/migrate/mardo-migrate
export LC_ALL=C.UTF-8

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
fail() {
  echo "FAIL $case_name: $*"
  failures=$((failures + 1))
}

mkdir kolv mardo elders
"$sample_writer" kolv 50 3 >/dev/null
"$create_db" mardo >/dev/null
# The transfer files beside Kolvander's.
mkdir -p elders/throwaway
"$linux_migrate" --waar 1 --wanneer 1 --create --no-backup kolv elders/throwaway >/dev/null 2>&1
rm -rf elders/throwaway

state() { find kolv mardo elders -type f -exec sha256sum {} + | sort -k2; }

# expect_refused NAME EXIT TEXT ARG...: mardo-migrate.exe ends with EXIT,
# says TEXT, and no file of the three folders changed.
expect_refused() {
  case_name=$1 expected=$2 text=$3
  shift 3
  before=$(state)
  code=0
  "$wine_run" "$migrate_exe" "$@" >out 2>err </dev/null || code=$?
  [ "$code" = "$expected" ] || fail "exit code $code, not $expected: $(cat err)"
  grep -qF "$text" err || fail "no \"$text\": $(cat err)"
  [ "$(state)" = "$before" ] || fail "files changed"
  echo "$case_name: refused with exit code $code"
}

settings="--waar 1 --wanneer 1"
for target in 'mardo\Mardo.db' 'mardo\Mardo.db-journal' 'kolv\Klan.dta' 'kolv\WinAbon.dta'; do
  # shellcheck disable=SC2086
  expect_refused "summary $target" 1 "the summary cannot go to $target: it is" \
    $settings --summary "$target" kolv mardo
done
# shellcheck disable=SC2086
expect_refused "summary as the report" 1 "it is the report" \
  $settings --report 'elders\r.txt' --summary 'elders\..\elders\r.txt' kolv mardo
expect_refused "summary of a wrong command line" 1 "the summary is not written to" \
  --summary 'kolv\Klan.dta' --bogus

rm kolv/WinAbon.dta
ln mardo/Mardo.db kolv/WinAbon.dta
# shellcheck disable=SC2086
expect_refused "WinAbon.dta a hard link to Mardo.db" 3 "it is a link, not a file" \
  $settings --append kolv mardo
rm kolv/WinAbon.dta

# A Mardo.db marked read-only is refused, and stays as it is.
chmod 444 mardo/Mardo.db
# shellcheck disable=SC2086
expect_refused "Mardo.db marked read-only" 5 "Mardo.db is alleen-lezen" $settings --append kolv mardo
chmod 644 mardo/Mardo.db

# NUL and CON take the report as it is: no file of that name is made. CON
# without a console (as here, under Wine without one) is refused before
# anything changes.
for device in NUL CON; do
  case_name="report to $device"
  before=$(state)
  code=0
  # shellcheck disable=SC2086
  "$wine_run" "$migrate_exe" $settings --append --no-backup --report "$device" \
    --summary 'elders\s.json' kolv mardo >out 2>err </dev/null || code=$?
  if [ "$code" = 0 ]; then
    grep -q '"exit_code": 0' elders/s.json || fail "no summary of the run"
  elif [ "$device" = CON ] && [ "$code" = 1 ]; then
    grep -q "cannot write the report to CON" err || fail "no word of CON: $(cat err)"
    # The summary tells of the refusal; nothing else changes.
    [ "$(state | grep -v 's.json$')" = "$(echo "$before" | grep -v 's.json$')" ] ||
      fail "files changed"
  else
    fail "exit code $code: $(cat err)"
  fi
  [ -z "$(find . -iname "$device*" -o -iname ".$device*")" ] || fail "a file was made: $(find . -iname "*$device*")"
  echo "$case_name: exit code $code"
done
# Two runs at once on one shop: one imports, the other refuses (exit 5), and
# the rows are there once, as after one run alone.
case_name="two runs at once"
mkdir two two/kolv two/mardo two/alone
"$sample_writer" two/kolv 20000 5 >/dev/null
"$create_db" two/mardo >/dev/null
"$create_db" two/alone >/dev/null
"$linux_migrate" --waar 1 --wanneer 1 --no-backup two/kolv two/alone >/dev/null 2>&1
for order in 1 2; do
  rm -f two/mardo/Mardo.db two/mardo/Mardo-*.db
  "$create_db" two/mardo >/dev/null
  # shellcheck disable=SC2086
  "$wine_run" "$migrate_exe" $settings 'two\kolv' 'two\mardo' >two/out1 2>two/err1 </dev/null &
  first=$!
  [ "$order" = 2 ] && sleep 0.5
  code2=0
  # shellcheck disable=SC2086
  "$wine_run" "$migrate_exe" $settings 'two\kolv' 'two\mardo' >two/out2 2>two/err2 </dev/null ||
    code2=$?
  code1=0
  wait "$first" || code1=$?
  [ "$code1$code2" = 05 ] || [ "$code1$code2" = 50 ] ||
    fail "exit codes $code1 and $code2: $(cat two/err1 two/err2)"
  [ "$(sqlite3 two/mardo/Mardo.db .dump)" = "$(sqlite3 two/alone/Mardo.db .dump)" ] ||
    fail "Mardo.db is not as after one run"
  echo "$case_name (second $([ "$order" = 2 ] && echo 0.5 s later || echo at once)): exit codes $code1 and $code2"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "mardo-migrate.exe writes its result files safely"
