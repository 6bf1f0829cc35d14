#!/usr/bin/env bash
# Benchmark of travin's start on a big shop: from the start of the program
# until its window shows the first rows of its customer grid.
#
#   bench_window.sh WINDOW_START TRAVIN MIGRATE CREATE_DB KOLVANDER_SAMPLE WINDOWS_BUILD WINE_PREFIX [PAIRS]
#   ninja bench_window                                        (make bench; 5 pairs)
#
# The shop: a sample Kolvander folder of 1,000,000 customers (seed 1),
# migrated into a fresh Mardo.db by the Linux mardo-migrate, the Kolvander
# files removed again. Each run starts travin in the shop's folder on a
# private Xvfb (no window manager) and window_start clicks the tab
# "Klanten" as soon as the window is mapped, then waits until the grid's
# area stops changing: the time until its last change is the one shown,
# the program's CPU time with it. When WINDOWS_BUILD holds travin.exe, it
# runs under Wine the same way, in one Wine session for all runs
# (../wine_session.sh), turn by turn with the Linux travin. The table gives
# the least and the median of PAIRS runs of each. Then travin's peak memory
# on a shop of 200,000 customers against an empty Mardo.db, PAIRS turns.
#
# BENCH_WINDOW_SHOTS=DIR keeps the grid's area as each program last showed it
# (travin.ppm, travin-exe.ppm), to see by eye what was timed.
set -euo pipefail
usage="usage: bench_window.sh WINDOW_START TRAVIN MIGRATE CREATE_DB KOLVANDER_SAMPLE WINDOWS_BUILD WINE_PREFIX [PAIRS]"
# Absolute: the programs run in the shop's folder.
window_start=$(realpath "${1:?$usage}") travin=$(realpath "${2:?$usage}")
migrate=${3:?$usage} create_db=${4:?$usage} sample=${5:?$usage}
windows_build=$(realpath -m "${6:?$usage}") wine_prefix=$(realpath -m "${7:?$usage}")
pairs=${8:-5}
# shellcheck source=bench/wine_session.sh
. "$(dirname "$0")/../wine_session.sh"

travin_exe="$windows_build/importer/win32/travin/travin.exe"
[ -f "$travin_exe" ] || travin_exe=""

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench_window.XXXXXX")
trap 'bench_wine_stop; bench_display_stop; rm -rf "$scratch"' EXIT
shop="$scratch/shop"
mkdir "$shop"
# Qt's run-time folder, which it wants private.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$sample" "$scratch/kolvander" 1000000 1 >/dev/null
"$create_db" "$shop" >/dev/null
"$migrate" --waar 1 --wanneer 1 --no-backup "$scratch/kolvander/" "$shop" >/dev/null 2>&1
rm -rf "$scratch/kolvander"

# The window's client area is 726 x 516 pixels; the tab "Klanten" is at
# (30, 52) in both windows, the grid below the tab's buttons.
timed_start() {
  (cd "$shop" && "$window_start" --title "Kolvander/Mardo" --client 726x516 --click 30,52 \
    --region 10,120,690,340 --shot "$2" -- "${@:3}") | awk -v name="$1" '{ print name, $0 }'
}

bench_display_start
[ -z "$travin_exe" ] || bench_wine_start "$wine_prefix"
runs="$scratch/runs"
: >"$runs"
for _ in $(seq "$pairs"); do
  timed_start travin "$scratch/travin.ppm" env -u QT_QPA_PLATFORM "$travin" >>"$runs"
  if [ -n "$travin_exe" ]; then
    server_before=$(bench_cpu_of "$bench_wineserver_pid")
    timed_start travin.exe "$scratch/travin-exe.ppm" "${bench_wine_command[@]}" "$travin_exe" \
      >>"$runs"
    echo "wineserver cpu $(bench_server_cpu_since "$server_before")" >>"$runs"
  fi
done
if [ -n "${BENCH_WINDOW_SHOTS:-}" ]; then
  mkdir -p "$BENCH_WINDOW_SHOTS"
  cp "$scratch"/*.ppm "$BENCH_WINDOW_SHOTS"/
fi

# The figures of one kind of run: column is window, shown or cpu.
figures() {
  awk -v name="$1" -v column="$2" \
    '$1 == name { for (i = 2; i < NF; i++) if ($i == column) print $(i + 1) }' "$runs"
}
row() { figures "$1" "$2" | bench_row "$3"; }

rows=$(sqlite3 "$shop/Mardo.db" 'SELECT (SELECT COUNT(*) FROM "Customers") || " customers, " ||
  (SELECT COUNT(*) FROM "Subscriptions") || " subscriptions, " || (SELECT COUNT(*) FROM "Bills") ||
  " bills"' 2>/dev/null || echo "?")
printf '\nThe window started on a shop of 1,000,000 sample customers (%s), %s runs each, turn by turn\n' \
  "$rows" "$pairs"
bench_table_head
row travin window "travin: window mapped s"
row travin shown "travin: customer grid shown s"
row travin cpu "travin: CPU time until then s"
if [ -n "$travin_exe" ]; then
  row travin.exe window "travin.exe (Wine): window mapped s"
  row travin.exe shown "travin.exe (Wine): customer grid shown s"
  row travin.exe cpu "travin.exe (Wine): CPU time until then s"
  row wineserver cpu "Wine's server: CPU time in the run s"
  mapfile -t shown < <(figures travin.exe shown)
  median=$(bench_median "${shown[@]}")
  printf '  target: travin.exe shows the grid within 2 s (median %.3f s): %s\n' "$median" \
    "$(bench_verdict "$median" 2)"
else
  printf '  (no travin.exe in %s: the Windows figures are left out)\n' "$windows_build"
fi

# travin's peak memory with a shop open and its customer grid shown, as a
# user opens it, against an empty Mardo.db: a shop of 200,000 sample
# customers (seed 1), migrated as above, turn by turn with the empty one
# (window_start's peak: the process's peak resident set). The grids count
# and read their rows with a small page cache: the shop adds what the window
# keeps of its rows, not the file.
empty="$scratch/empty" middle="$scratch/shop-200000"
mkdir "$empty" "$middle"
"$create_db" "$empty" >/dev/null
"$create_db" "$middle" >/dev/null
"$sample" "$scratch/kolvander" 200000 1 >/dev/null
"$migrate" --waar 1 --wanneer 1 --no-backup "$scratch/kolvander/" "$middle" >/dev/null 2>&1
rm -rf "$scratch/kolvander"
for _ in $(seq "$pairs"); do
  shop=$empty timed_start empty "$scratch/empty.ppm" env -u QT_QPA_PLATFORM "$travin" >>"$runs"
  shop=$middle timed_start shop-200000 "$scratch/shop-200000.ppm" env -u QT_QPA_PLATFORM \
    "$travin" >>"$runs"
done
printf '\ntravin'"'"'s peak memory, its customer grid shown, %s runs each, turn by turn\n' "$pairs"
bench_table_head
row empty peak "an empty Mardo.db MiB"
row shop-200000 peak "200,000 customers MiB"
row travin peak "1,000,000 customers (above) MiB"
mapfile -t empty_peaks < <(figures empty peak)
mapfile -t middle_peaks < <(figures shop-200000 peak)
ratio=$(awk -v a="$(bench_median "${middle_peaks[@]}")" -v b="$(bench_median "${empty_peaks[@]}")" \
  'BEGIN { printf "%.2f", a / b }')
printf '  target: 200,000 customers within 1.3 x an empty Mardo.db (medians: %s x): %s\n' \
  "$ratio" "$(bench_verdict "$ratio" 1.3)"
