#!/usr/bin/env bash
# Benchmark of mardo-migrate against the two programs it stands for, and of
# mardo-migrate.exe under Wine against mardo-migrate.
#
#   bench_migrate.sh MIGRATE PLINDA TRAVIN_HEADLESS CREATE_DB KOLVANDER_SAMPLE
#                    [CUSTOMERS [WINDOWS_BUILD WINE_PREFIX [PAIRS]]]
#   ninja bench_migrate                   (default 50000 customers; make bench)
#
# On one sample Kolvander folder (seed 1), each timed as wall time, best of
# three runs, every run into a fresh empty Mardo.db:
#   - mardo-migrate: the conversion and the automatic import in one command;
#   - plinda (its folder answered on standard input) followed by travin's
#     automatic import through its real window, headless (travin_headless).
# plinda waits 500 ms twice by design; mardo-migrate runs its passes without
# those pauses, so the table also shows plinda's time without them.
#
# When WINDOWS_BUILD holds mardo-migrate.exe: on sample folders of 50,000 and
# 200,000 customers (seed 1), PAIRS turns (default 5) of mardo-migrate and
# then mardo-migrate.exe under Wine (one Wine session for all runs,
# ../wine_session.sh), each into a fresh empty Mardo.db: the least and the
# median of the wall and CPU times of each, the CPU time of Wine's server
# during the Windows runs, and mardo-migrate.exe / mardo-migrate, turn by turn.
set -euo pipefail
usage="usage: bench_migrate.sh MIGRATE PLINDA TRAVIN_HEADLESS CREATE_DB KOLVANDER_SAMPLE [CUSTOMERS [WINDOWS_BUILD WINE_PREFIX [PAIRS]]]"
migrate=${1:?$usage} plinda=${2:?$usage} travin=${3:?$usage} create_db=${4:?$usage}
sample=${5:?$usage}
customers=${6:-50000}
windows_build=${7:-} wine_prefix=${8:-}
pairs=${9:-5}
# shellcheck source=bench/wine_session.sh
. "$(dirname "$0")/../wine_session.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench_migrate.XXXXXX")
trap 'bench_wine_stop; rm -rf "$scratch"' EXIT
kolvander="$scratch/kolvander"
"$sample" "$kolvander" "$customers" 1 >/dev/null

now_ns() { date +%s%N; }
fresh_mardo() { rm -rf "$scratch/mardo"; mkdir "$scratch/mardo"; "$create_db" "$scratch/mardo" >/dev/null; }

best_migrate="" best_plinda="" best_travin=""
for _ in 1 2 3; do
  fresh_mardo
  start=$(now_ns)
  env -u DISPLAY -u QT_QPA_PLATFORM "$migrate" --waar 1 --wanneer 1 "$kolvander/" "$scratch/mardo" \
    >/dev/null 2>&1
  took=$(( $(now_ns) - start ))
  [ -z "$best_migrate" ] || [ "$took" -lt "$best_migrate" ] && best_migrate=$took

  fresh_mardo
  start=$(now_ns)
  printf '%s\n\n' "$kolvander/" | "$plinda" >/dev/null
  took=$(( $(now_ns) - start ))
  [ -z "$best_plinda" ] || [ "$took" -lt "$best_plinda" ] && best_plinda=$took
  start=$(now_ns)
  (cd "$scratch/mardo" && QT_QPA_PLATFORM=offscreen "$travin" "$scratch/mardo" "$kolvander/" >/dev/null 2>&1)
  took=$(( $(now_ns) - start ))
  [ -z "$best_travin" ] || [ "$took" -lt "$best_travin" ] && best_travin=$took
done

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
pauses_ns=1000000000
printf '\nThe whole migration of %s customers, wall time, best of 3\n' "$customers"
printf '  %-46s %9s s\n' "mardo-migrate" "$(seconds "$best_migrate")"
printf '  %-46s %9s s\n' "plinda" "$(seconds "$best_plinda")"
printf '  %-46s %9s s\n' "plinda without its 2 x 500 ms pauses" "$(seconds $((best_plinda - pauses_ns)))"
printf '  %-46s %9s s\n' "travin's automatic import (window, headless)" "$(seconds "$best_travin")"
printf '  %-46s %9s s\n' "plinda + travin" "$(seconds $((best_plinda + best_travin)))"
printf '  %-46s %9s s\n' "plinda without pauses + travin" "$(seconds $((best_plinda - pauses_ns + best_travin)))"

# --- mardo-migrate.exe under Wine against mardo-migrate ----------------------

migrate_exe="$windows_build/tools/migrate/mardo-migrate.exe"
if [ -z "$windows_build" ] || [ ! -f "$migrate_exe" ]; then
  printf '\n  (no mardo-migrate.exe in %s: the Windows figures are left out)\n' "${windows_build:-?}"
  exit 0
fi
[ -n "$wine_prefix" ] || { echo "$usage" >&2; exit 2; }
bench_wine_start "$wine_prefix"
# The folder as Windows programs under Wine see it (Wine shows /x as Z:\x).
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# One run: "wall user system" in seconds, the wall time by the clock.
timed() {
  local start took
  start=$(now_ns)
  /usr/bin/time -f '%U %S' -o "$scratch/cpu" "$@" >/dev/null 2>&1
  took=$(( $(now_ns) - start ))
  echo "$(seconds "$took") $(cat "$scratch/cpu")"
}

for size in 50000 200000; do
  folder="$scratch/kolvander-$size"
  "$sample" "$folder" "$size" 1 >/dev/null
  runs="$scratch/runs-$size"
  : >"$runs"
  for _ in $(seq "$pairs"); do
    fresh_mardo
    linux=$(timed "$migrate" --waar 1 --wanneer 1 --no-backup "$folder/" "$scratch/mardo")
    fresh_mardo
    server_before=$(bench_cpu_of "$bench_wineserver_pid")
    windows=$(timed "${bench_wine_command[@]}" "$migrate_exe" --waar 1 --wanneer 1 --no-backup \
      "$(windows_path "$folder")\\" "$(windows_path "$scratch/mardo")")
    server=$(bench_server_cpu_since "$server_before")
    echo "$linux $windows $server" >>"$runs"
  done
  rm -rf "$folder"
  printf '\nmardo-migrate.exe under Wine against mardo-migrate, %s customers, %s turns\n' \
    "$size" "$pairs"
  bench_table_head
  awk '{ print $1 }' "$runs" | bench_row "mardo-migrate: wall s"
  awk '{ print $4 }' "$runs" | bench_row "mardo-migrate.exe: wall s"
  awk '{ print $2 + $3 }' "$runs" | bench_row "mardo-migrate: CPU s"
  awk '{ print $5 + $6 }' "$runs" | bench_row "mardo-migrate.exe: CPU s"
  awk '{ print $7 }' "$runs" | bench_row "Wine's server: CPU s (the .exe's run)"
  awk '{ print $4 / $1 }' "$runs" | bench_row "mardo-migrate.exe / mardo-migrate, wall"
  awk '{ print ($5 + $6) / ($2 + $3) }' "$runs" | bench_row "the same in CPU time"
  mapfile -t ratios < <(awk '{ print $4 / $1 }' "$runs")
  ratio=$(bench_median "${ratios[@]}")
  printf '  target: within 1.5 x (median of the turns %.2f): %s\n' "$ratio" \
    "$(bench_verdict "$ratio" 1.5)"
done
