#!/bin/sh
# The lines of a printout (PostScript or PDF) as Ghostscript's text device
# reads them, one printed line a line:
#   PAGE X BASELINE TEXT
# PAGE counts from 1; X (where the line's first character begins) and
# BASELINE are in whole points from the paper's top left corner, as the
# device gives them (within a point); TEXT is the line without its spaces
# (a proportional font's spaces are only found by their width).
#   printed_lines.sh PRINTOUT
set -eu
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -dTextFormat=1 -sOutputFile=- "$1" | awk '
  /<page>/ { page++ }
  /<line>/ { x = ""; text = "" }
  /<char / {
    if (x == "") { split($0, attribute, "\""); split(attribute[2], box, " "); x = box[1]; y = box[2] }
    c = $0; sub(/.* c="/, "", c); sub(/"\/>.*/, "", c)
    if (c == " " || c ~ /^&#x(9|20|a0);$/) next
    gsub(/&quot;/, "\"", c); gsub(/&apos;/, "\047", c); gsub(/&lt;/, "<", c)
    gsub(/&gt;/, ">", c); gsub(/&amp;/, "\\&", c)
    text = text c
  }
  /<\/line>/ { if (text != "") print page, x, y, text }
'
