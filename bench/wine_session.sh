# shellcheck shell=bash
# Shell functions for the benchmarks that time the Windows programs under
# Wine beside the Linux ones (bench_window.sh, bench_migrate.sh); sourced,
# never run. Every run goes through one Wine session that lasts the whole
# benchmark, as a Windows desktop outlives the programs started on it: the
# start of the session (about a second, longer the first time, when the
# prefix is made) is in no figure.
#
#   bench_display_start        a private Xvfb; exports DISPLAY
#   bench_wine_start PREFIX    the session in PREFIX (made if needed)
#   bench_wine PROGRAM.EXE [ARGS...]   runs a Windows program in it;
#                              "${bench_wine_command[@]}" PROGRAM.EXE ... is
#                              the same for a program that starts it (time)
#   bench_wine_stop, bench_display_stop
#   bench_median N...          the median of the numbers, bench_min N... the least
#   bench_table_head           the head of a table of figures; then
#   bench_row LABEL            a row of it: the least and the median of the
#                              numbers on standard input
#   bench_verdict V LIMIT      "met" when V is at most LIMIT, else "MISSED"
#   bench_cpu_of PID           a process's user + system seconds so far
#   bench_server_cpu_since S   the seconds Wine's server has used since its
#                              bench_cpu_of was S
#
# Runs of one kind take turns with the other (A B A B ...), so that the two of
# a turn share the machine's speed of that moment.

bench_wine_loader=/usr/lib/wine/wine64
# Debian's Wine has no preloader: without address randomization the
# addresses a Windows program needs at fixed places are always free.
bench_wine_command=(setarch -R "$bench_wine_loader")
bench_xvfb_pid=""
bench_wineserver_pid=""

bench_display_start() {
  local number_file
  number_file=$(mktemp)
  # Xvfb writes its display number once it takes connections.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$number_file" >/dev/null 2>&1 &
  bench_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.05
  done
  [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(cat "$number_file")"
  export DISPLAY
  rm -f "$number_file"
}

bench_display_stop() {
  [ -n "$bench_xvfb_pid" ] && kill "$bench_xvfb_pid" 2>/dev/null && wait "$bench_xvfb_pid" 2>/dev/null
  bench_xvfb_pid=""
}

bench_wine() { "${bench_wine_command[@]}" "$@"; }

bench_wine_start() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
  local wineserver
  wineserver="$(dirname "$bench_wine_loader")/wineserver"
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/.ready" ]; then
    bench_wine wineboot --init </dev/null >/dev/null 2>&1
    # With no window manager on the display, Wine waits two seconds for one
    # each time a window of its own is hidden, unless it places its windows
    # itself.
    bench_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    # A new prefix goes on setting itself up for a while after wineboot has
    # returned: the first session ends before any run is timed.
    "$wineserver" -w
    touch "$WINEPREFIX/.ready"
  fi
  # The server of this prefix, in the foreground of its own so that its pid
  # is known, kept until bench_wine_stop.
  "$wineserver" -f -p &
  bench_wineserver_pid=$!
  sleep 0.3
  if ! kill -0 "$bench_wineserver_pid" 2>/dev/null; then
    echo "a Wine server runs already for $WINEPREFIX: end it first (WINEPREFIX=$WINEPREFIX wineserver -k)" >&2
    bench_wineserver_pid=""
    return 1
  fi
  bench_wine cmd /c exit </dev/null >/dev/null 2>&1
}

bench_wine_stop() {
  [ -n "$bench_wineserver_pid" ] || return 0
  "$(dirname "$bench_wine_loader")/wineserver" -k 2>/dev/null || true
  wait "$bench_wineserver_pid" 2>/dev/null || true
  bench_wineserver_pid=""
}

bench_median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bench_min() { printf '%s\n' "$@" | sort -g | head -1; }

bench_verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit) ? "met" : "MISSED" }'; }
bench_table_head() { printf '  %-46s %8s %8s\n' "" "least" "median"; }
bench_row() {
  local -a values
  mapfile -t values
  [ "${#values[@]}" -gt 0 ] || return 0
  printf '  %-46s %8.3f %8.3f\n' "$1" "$(bench_min "${values[@]}")" "$(bench_median "${values[@]}")"
}

bench_cpu_of() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%.3f\n", ($12 + $13) / tick }' \
    "/proc/$1/stat" 2>/dev/null || echo 0
}

bench_server_cpu_since() {
  awk -v before="$1" -v now="$(bench_cpu_of "$bench_wineserver_pid")" \
    'BEGIN { printf "%.3f\n", now - before }'
}
