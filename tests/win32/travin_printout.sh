#!/bin/sh
# The text of travin.exe's printout of its report (travin_driven_test.cpp
# printed it through Wine's PostScript driver into FOLDER/printed) must be
# the report's lines as the Linux kit writes them, and its printout of a
# report with a line wider than the page must hold all of that report, each
# line on the page and in the place the print rule gives it, as must its
# printout on a printer without margins. Ghostscript
# reads the text back; spaces that only align columns are not compared (the
# report font is proportional).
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
# Each line of it, and of the printout on the printer without margins, on
# its page, where it begins and its baseline within a point of where the
# rule puts them (NAME.lines: PAGE X BASELINE TEXT, as printed_lines.sh
# reads a printout).
for name in long-line whole-sheet; do
  "$(dirname "$0")/../support/printed_lines.sh" "$folder/printed/$name.ps" >"$work/placed.txt"
  expected_lines="$folder/printed/$name.lines"
  cut -d' ' -f1,4 "$expected_lines" >"$work/expected-pages.txt"
  cut -d' ' -f1,4 "$work/placed.txt" >"$work/printed-pages.txt"
  diff -u "$work/expected-pages.txt" "$work/printed-pages.txt"
  paste -d' ' "$expected_lines" "$work/placed.txt" | awk -v name="$name" '
    function off(a, b) { return a > b ? a - b : b - a }
    off($2, $6) > 1 || off($3, $7) > 1 {
      printf "%s, %s: at %s %s on page %s, not at %s %s\n", name, $4, $6, $7, $5, $2, $3
      wrong = 1
    }
    END { exit wrong }'
done
