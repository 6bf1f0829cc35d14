#!/bin/sh
# The text of travin.exe's printout of its report (travin_driven_test.cpp
# printed it through Wine's PostScript driver into FOLDER/printed) must be
# the report's lines as the Linux kit writes them, and its printout of a
# report with a line wider than the page must hold all of that report. Ghostscript reads the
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
# The report with a line wider than the page: every character of it is on
# paper, in its order (the lines are wrapped: only the spaces may differ).
characters() { tr -d ' \r\n\f'; }
ps2ascii "$folder/printed/long-line.ps" | characters >"$work/printed-long.txt"
characters <"$folder/printed/long-line.txt" >"$work/expected-long.txt"
diff -u "$work/expected-long.txt" "$work/printed-long.txt"
