#!/bin/sh
# The example winkels.cmd of LEESMIJ.txt, as a shop saves it from Notepad
# (CRLF), run by Wine's cmd over three shops: one that migrates, one whose
# Kolvander folder is missing (its trial run fails, so it is not migrated)
# and one named with a blank and an accent. The README shows the same
# script, line for line.
#
# usage: leesmij_example.sh WINE_RUN LINUX_BUILD RELEASE_FOLDER LEESMIJ README
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
wine_run=$(absolute "$1") linux_build=$(absolute "$2") release=$(absolute "$3")
leesmij=$(absolute "$4") readme=$(absolute "$5")
export LC_ALL=C.UTF-8

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# The script as each text shows it: from "@echo off" to the ")" that closes
# its loop, at the indent of "@echo off".
python3 - "$leesmij" "$readme" "$scratch" <<'EOF'
import sys
def script(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == "@echo off")
    indent = lines[start][: len(lines[start]) - len(lines[start].lstrip())]
    end = next(i for i in range(start, len(lines)) if lines[i] == indent + ")")
    return [line[len(indent):] for line in lines[start : end + 1]]
leesmij, readme = script(sys.argv[1]), script(sys.argv[2])
if leesmij != readme:
    sys.exit("the README's script differs from LEESMIJ.txt's")
open(sys.argv[3] + "/winkels.lines", "w", encoding="utf-8").write("\n".join(leesmij) + "\n")
EOF

shops=$scratch/Winkels
for shop in Bakkerij "Winkel Zoë" Weg; do
  mkdir -p "$shops/$shop/Mardo"
  "$linux_build/tools/mardo_db/mardo-create-db" "$shops/$shop/Mardo" >/dev/null
done
"$linux_build/tools/sample_kolvander/kolvander-sample" "$shops/Bakkerij/Kolvander" 200 >/dev/null
"$linux_build/tools/sample_kolvander/kolvander-sample" "$shops/Winkel Zoë/Kolvander" 300 2 >/dev/null

# The shop's own folders in place of the example's, saved with CRLF.
python3 - "$scratch" "$(windows_path "$shops")" "$(windows_path "$release")" <<'EOF'
import sys
scratch, shops, kit = sys.argv[1:]
lines = open(scratch + "/winkels.lines", encoding="utf-8").read().splitlines()
lines = ["set WINKELS=" + shops if l.startswith("set WINKELS=") else
         "set KIT=" + kit if l.startswith("set KIT=") else l for l in lines]
open(scratch + "/winkels.cmd", "w", encoding="utf-8", newline="\r\n").write("\n".join(lines) + "\n")
EOF
grep -q "Z:" "$scratch/winkels.cmd" || fail "the script sets no WINKELS or KIT"

"$wine_run" cmd /c "$(windows_path "$scratch/winkels.cmd")" >"$scratch/out.txt" 2>&1 </dev/null ||
  fail "winkels.cmd ended with $?"

# What a shop's JSON summary says: its exit code and its customers imported.
summary() {
  python3 -c 'import json, sys
s = json.load(open(sys.argv[1], encoding="utf-8"))
print(s["exit_code"], s["dry_run"], *[k["rows_imported"] for k in s["kinds"][:1]])' "$1"
}
customers() { sqlite3 "$1/Mardo/Mardo.db" 'SELECT count(*) FROM Customers'; }

for shop in Bakkerij "Winkel Zoë"; do
  dir=$shops/$shop
  for kept in proef.json samenvatting.json verslag.txt; do
    [ -s "$dir/$kept" ] || fail "$shop: no $kept"
  done
  [ "$(summary "$dir/proef.json" | cut -d' ' -f1-2)" = "0 True" ] ||
    fail "$shop: the trial run says $(summary "$dir/proef.json")"
  real=$(summary "$dir/samenvatting.json")
  [ "${real% *}" = "0 False" ] || fail "$shop: the run says $real"
  [ "$(customers "$dir")" = "${real##* }" ] && [ "${real##* }" -gt 0 ] ||
    fail "$shop: Mardo.db holds $(customers "$dir") customers, the summary says ${real##* }"
done
[ -s "$shops/Weg/proef.json" ] || fail "Weg: no proef.json"
[ "$(summary "$shops/Weg/proef.json" | cut -d' ' -f1)" != 0 ] || fail "Weg: its trial run passed"
[ ! -e "$shops/Weg/samenvatting.json" ] || fail "Weg was migrated after its trial run failed"
[ "$(customers "$shops/Weg")" = 0 ] || fail "Weg's Mardo.db changed"
grep -q "De proef liep mis" "$scratch/out.txt" || fail "no word that Weg's trial run failed"

if [ "$failures" -ne 0 ]; then
  echo "--- what winkels.cmd wrote:"
  cat "$scratch/out.txt"
  exit 1
fi
echo "winkels.cmd migrated two shops and left the one whose trial run failed"
