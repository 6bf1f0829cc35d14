#!/bin/sh
# Runs clang-tidy (Debian's clang-tidy 14) with the repository's .clang-tidy
# over every .cpp file of the repository that a build compiles, in parallel,
# and fails, showing each finding, when any file has one.
#
#   tools/run-clang-tidy.sh [BUILD_FOLDER...]   (default: build)
#
# Each build folder needs its compile_commands.json and its generated files
# (build it first). A file is checked with the first folder that compiles it:
# give the GUI build first and then the sanitizer build for the fuzz targets,
# which only clang builds. Files no folder compiles (the Windows halves of
# the POSIX/Windows pairs) are left out. JOBS sets the parallel runs.
set -eu
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build
JOBS=${JOBS:-$(nproc)}
TIDY=${CLANG_TIDY:-clang-tidy-14}
command -v "$TIDY" >/dev/null 2>&1 || TIDY=clang-tidy

for folder in "$@"; do
  if [ ! -f "$folder/compile_commands.json" ]; then
    echo "run-clang-tidy.sh: $folder/compile_commands.json is missing (configure and build $folder first)" >&2
    exit 2
  fi
done

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# "FOLDER FILE" lines: the repository's .cpp files, each with the first
# build folder whose compile_commands.json lists it.
git ls-files '*.cpp' | python3 -c '
import json, os, sys
folders = sys.argv[1:]
compiled = [{os.path.realpath(os.path.join(e["directory"], e["file"]))
             for e in json.load(open(os.path.join(f, "compile_commands.json")))}
            for f in folders]
for name in sys.stdin.read().split():
    path = os.path.realpath(name)
    for folder, files in zip(folders, compiled):
        if path in files:
            print(folder, name)
            break
' "$@" >"$logs/files"

count=$(wc -l <"$logs/files")
echo "clang-tidy: $count files, $JOBS at a time"
# Each run writes its findings to a log of its own, kept only when it failed.
export TIDY LOGS="$logs"
xargs -P "$JOBS" -L 1 sh -c '
  log="$LOGS/$(printf %s "$1" | tr / %).log"
  "$TIDY" -p "$0" --quiet "$1" >"$log" 2>&1 && rm -f "$log"
  exit 0' <"$logs/files"

# Every finding once, with the log of the first file that showed it.
python3 - "$logs" <<'PY'
import glob, os, re, sys
logs = sys.argv[1]
root = os.getcwd() + "/"
finding = re.compile(r"^(/[^:]+):\d+:\d+: (?:error|warning): .*\[([\w.-]+)(?:,-warnings-as-errors)?\]$")
new, seen = [], set()
for log in sorted(glob.glob(os.path.join(logs, "*.log"))):
    shown = False
    for line in open(log, errors="replace"):
        m = finding.match(line.rstrip("\n"))
        if not m:
            continue
        if line in seen:
            continue
        seen.add(line)
        new.append(line.rstrip("\n").replace(root, ""))
        if not shown:
            sys.stdout.write(open(log, errors="replace").read())
            shown = True
if new:
    print(f"clang-tidy: {len(new)} findings (.clang-tidy names the checks):", file=sys.stderr)
    for line in new:
        print("  " + line, file=sys.stderr)
    sys.exit(1)
print("clang-tidy: no findings")
PY
