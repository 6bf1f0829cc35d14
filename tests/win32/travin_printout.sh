#!/bin/sh
# The text of travin.exe's printout of its report (travin_driven_test.cpp
# printed it through Wine's PostScript driver into FOLDER/printed) must be
# the report's lines as the Linux kit writes them. Ghostscript reads the
# text back; spaces that only align columns are not compared (the report
# font is proportional).
#   travin_printout.sh FOLDER
set -eu
folder=$1
printout="$folder/printed/report.ps"
[ -s "$printout" ] || { echo "no printout $printout" >&2; exit 1; }
lines() { tr -d '\r' | sed -e 's/^ *//' -e 's/ *$//' -e 's/  */ /g' | grep -v '^$'; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ps2ascii "$printout" | lines >"$work/printed.txt"
lines <"$folder/expected/report.txt" >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/printed.txt"
