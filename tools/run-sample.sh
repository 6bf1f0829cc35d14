#!/bin/sh
# make run: writes a sample Kolvander folder, prepares it with plinda, makes
# a fresh empty Mardo database and starts travin on it.
#
#   tools/run-sample.sh check-display   only tests that travin can show its window
#   tools/run-sample.sh                 does the rest (after `make build`)
#
# BUILD (default: build) is the build folder; CUSTOMERS and SEED set the sample.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/${BUILD:-build}"
customers="${CUSTOMERS:-300}"
seed="${SEED:-1}"
kolvander="$root/run/kolvander"
mardo="$root/run/mardo"

check_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
make run: travin is a program with a window, and there is no display here
(neither DISPLAY nor WAYLAND_DISPLAY is set). Run it in a desktop session,
over ssh -X, or set QT_QPA_PLATFORM (for example QT_QPA_PLATFORM=vnc) first.
MSG
    exit 1
  fi
}

need() {
  if [ ! -x "$1" ]; then
    echo "make run: $1 is missing; build it first (make build)" >&2
    exit 1
  fi
}

check_display
[ "${1:-}" = "check-display" ] && exit 0

sample="$build/tools/sample_kolvander/kolvander-sample"
plinda="$build/prep/plinda"
create_db="$build/tools/mardo_db/mardo-create-db"
travin="$build/importer/gui/travin"
for program in "$sample" "$plinda" "$create_db" "$travin"; do need "$program"; done

echo "== Sample Kolvander folder ($customers customers, seed $seed): $kolvander"
rm -rf "$kolvander"
mkdir -p "$kolvander"
"$sample" "$kolvander" "$customers" "$seed"

echo "== plinda on $kolvander/"
printf '%s\n' "$kolvander/" | "$plinda" >"$root/run/plinda.log" 2>&1 || {
  echo "make run: plinda failed (exit $?); its dialogue is in run/plinda.log" >&2
  exit 1
}
for file in WinKlant.dta WinAbon.dta WinArtik.dta WinAfrek.dta WinRonde.dta; do
  if [ ! -f "$kolvander/$file" ]; then
    echo "make run: plinda wrote no $file; its dialogue is in run/plinda.log" >&2
    exit 1
  fi
done

echo "== Empty Mardo database: $mardo/Mardo.db"
mkdir -p "$mardo"
"$create_db" "$mardo" --replace

cat <<MSG
== Starting travin in $mardo
   Type this into "Map van Kolvander?":  $kolvander/
   then pick "Waar" and "Wanneer" on the tab "Klanten" and import.
MSG
cd "$mardo"
exec "$travin"
