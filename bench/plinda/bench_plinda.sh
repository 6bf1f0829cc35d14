#!/usr/bin/env bash
# Benchmark of plinda against its floor and against reading the same files
# with cat.
#
#   bench_plinda.sh PLINDA KOLVANDER_SAMPLE PLINDA_FLOOR [CUSTOMERS]   (default 20000)
#   ninja bench_plinda                                    (from the build folder)
#
# Writes a sample Kolvander folder of CUSTOMERS customers (seed 1) into a
# scratch folder, then, with the files in the page cache:
#   - times plinda on it (the folder answered on standard input, standard
#     output to /dev/null), best of three runs;
#   - measures plinda's CPU time (user + system) against that of
#     plinda_floor, which reads the same files as plinda and makes one
#     write(2) per record of the transfer files, converting nothing; the
#     fewest of three runs each, side by side;
#   - times cat reading the legacy files once each, Klan.dta twice (plinda
#     reads it in two passes), best of three runs;
#   - measures plinda's peak memory (maximum resident set size), on this
#     folder and on one of 1,000 customers: it should not grow with the
#     number of records.
# plinda waits 500 ms twice by design (before the loops of passes 1 and 2);
# the table also shows its time without those pauses.
set -euo pipefail

usage="usage: bench_plinda.sh PLINDA KOLVANDER_SAMPLE PLINDA_FLOOR [CUSTOMERS]"
plinda=${1:?$usage}
sample=${2:?$usage}
floor=${3:?$usage}
customers=${4:-20000}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench_plinda.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
big="$scratch/big" small="$scratch/small"

"$sample" "$big" "$customers" 1 >/dev/null
"$sample" "$small" 1000 1 >/dev/null

now_ns() { date +%s%N; }

# Seconds (with milliseconds) of the fastest of three runs of "$@".
best_of_three() {
  local best="" start end took
  for _ in 1 2 3; do
    start=$(now_ns)
    "$@"
    end=$(now_ns)
    took=$((end - start))
    if [[ -z $best || $took -lt $best ]]; then best=$took; fi
  done
  printf '%d.%03d' $((best / 1000000000)) $((best / 1000000 % 1000))
}

run_plinda() { printf '%s\n' "$1" | "$plinda" >/dev/null; }
run_cat() {
  cat "$big/Klan.dta" "$big/Klan.dta" "$big/Arti.dta" "$big/Afre99.dta" "$big/Rond.dta" >/dev/null
}

# Peak memory of one run, in kB, or "n/a" without GNU time.
peak_kb() {
  if [[ -x /usr/bin/time ]]; then
    printf '%s\n' "$1" | /usr/bin/time -f '%M' -o "$scratch/rss" "$plinda" >/dev/null
    cat "$scratch/rss"
  else
    echo n/a
  fi
}

# CPU seconds (user + system) of one run of "$@", from GNU time.
cpu_of() {
  /usr/bin/time -f '%U %S' -o "$scratch/cpu" "$@" >/dev/null
  awk '{ printf "%.3f", $1 + $2 }' "$scratch/cpu"
}
plinda_cpu() { printf '%s\n' "$big" | cpu_of "$plinda"; }
floor_cpu() { cpu_of "$floor" "$big"; }
# The fewest CPU seconds of three runs, plinda's and the floor's taking turns.
least_cpu() {
  local plinda_least="" floor_least="" p f
  for _ in 1 2 3; do
    p=$(plinda_cpu)
    f=$(floor_cpu)
    plinda_least=$(awk -v a="$p" -v b="${plinda_least:-$p}" 'BEGIN { print (a < b ? a : b) }')
    floor_least=$(awk -v a="$f" -v b="${floor_least:-$f}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$plinda_least $floor_least"
}

run_cat  # into the page cache
run_plinda "$big"
plinda_s=$(best_of_three run_plinda "$big")
cat_s=$(best_of_three run_cat)
if [[ -x /usr/bin/time ]]; then
  read -r plinda_cpu_s floor_cpu_s < <(least_cpu)
else
  plinda_cpu_s=0 floor_cpu_s=0
fi
peak_big=$(peak_kb "$big")
peak_small=$(peak_kb "$small")

legacy_mb=$(du -cm "$big"/Klan.dta "$big"/Arti.dta "$big"/Afre99.dta "$big"/Rond.dta | tail -1 | cut -f1)
awk -v p="$plinda_s" -v c="$cat_s" -v n="$customers" -v mb="$legacy_mb" \
    -v big="$peak_big" -v small="$peak_small" -v pc="$plinda_cpu_s" -v fc="$floor_cpu_s" 'BEGIN {
  work = p - 1.0
  printf "plinda on %d customers (%d MB of legacy files, Klan.dta read twice)\n", n, mb
  printf "  %-34s %9.3f s\n", "plinda", p
  printf "  %-34s %9.3f s\n", "plinda without its 2 x 500 ms pauses", work
  printf "  %-34s %9.3f s\n", "cat of the legacy files", c
  printf "  %-34s %9.1f\n", "ratio plinda / cat", (c > 0 ? p / c : 0)
  printf "  %-34s %9.1f\n", "ratio without the pauses", (c > 0 ? work / c : 0)
  printf "  %-34s %9.3f s\n", "plinda CPU (user + system)", pc
  printf "  %-34s %9.3f s\n", "floor CPU (same reads and writes)", fc
  printf "  %-34s %9.2f (target <= 1.5: %s)\n", "ratio plinda CPU / floor CPU", \
    (fc > 0 ? pc / fc : 0), (fc > 0 && pc / fc <= 1.5 ? "met" : "MISSED")
  printf "  %-34s %9s kB\n", "peak memory, this folder", big
  printf "  %-34s %9s kB\n", "peak memory, 1,000 customers", small
}'
