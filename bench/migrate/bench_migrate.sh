#!/usr/bin/env bash
# Benchmark of mardo-migrate against the two programs it stands for.
#
#   bench_migrate.sh MIGRATE PLINDA TRAVIN_HEADLESS CREATE_DB KOLVANDER_SAMPLE [CUSTOMERS]
#   ninja bench_migrate                                  (default 50000 customers)
#
# On one sample Kolvander folder (seed 1), each timed as wall time, best of
# three runs, every run into a fresh empty Mardo.db:
#   - mardo-migrate: the conversion and the automatic import in one command;
#   - plinda (its folder answered on standard input) followed by travin's
#     automatic import through its real window, headless (travin_headless).
# plinda waits 500 ms twice by design; mardo-migrate runs its passes without
# those pauses, so the table also shows plinda's time without them.
set -euo pipefail
usage="usage: bench_migrate.sh MIGRATE PLINDA TRAVIN_HEADLESS CREATE_DB KOLVANDER_SAMPLE [CUSTOMERS]"
migrate=${1:?$usage} plinda=${2:?$usage} travin=${3:?$usage} create_db=${4:?$usage}
sample=${5:?$usage}
customers=${6:-50000}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench_migrate.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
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
