#!/bin/sh
# Runs clang-tidy (Debian's clang-tidy 14) with the repository's .clang-tidy
# over every .cpp file of the repository that a build compiles, in parallel,
# and fails, showing each finding, when any file has one.
#
#   tools/run-clang-tidy.sh [BUILD_FOLDER...]   (default: build)
#
# Each build folder needs its compile_commands.json and its generated files
# (build it first). A file is read once for each target it is compiled for,
# with the first folder of that target that compiles it: give the GUI build
# first and then the sanitizer build for the fuzz targets, which only clang
# builds; and the MinGW-w64 build for the Windows halves (*_windows.cpp,
# importer/win32, travin.exe) and the Windows side of the files that hold
# both (#ifdef _WIN32). A MinGW-w64 folder is read as Windows code: clang is
# told the target, and takes the C++ headers of that folder's compiler
# (clang finds MinGW-w64's C headers itself, but not Debian's libstdc++ for
# it). JOBS sets the parallel runs.
set -eu
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build
TIDY=${CLANG_TIDY:-clang-tidy-14}
command -v "$TIDY" >/dev/null 2>&1 || TIDY=clang-tidy

for folder in "$@"; do
  if [ ! -f "$folder/compile_commands.json" ]; then
    echo "run-clang-tidy.sh: $folder/compile_commands.json is missing (configure and build $folder first)" >&2
    exit 2
  fi
done

export TIDY JOBS="${JOBS:-$(nproc)}"
exec python3 - "$@" <<'PY'
import concurrent.futures, json, os, re, shlex, subprocess, sys

folders = sys.argv[1:]
root = os.getcwd() + "/"
tidy = os.environ["TIDY"]
jobs = int(os.environ["JOBS"])


def compiler_of(entry):
    return entry["arguments"][0] if "arguments" in entry else shlex.split(entry["command"])[0]


def target_arguments(entries):
    """The target a folder compiles for ("" for this machine) and what clang-tidy needs for it."""
    compilers = sorted({compiler_of(e) for e in entries if e["file"].endswith(".cpp")})
    mingw = [c for c in compilers if os.path.basename(c).startswith("x86_64-w64-mingw32-")]
    if not mingw:
        return "", []
    # The C++ headers the MinGW-w64 compiler searches, in its order.
    listing = subprocess.run([mingw[0], "-xc++", "-E", "-v", "-"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, check=True).stderr.splitlines()
    searched = listing[listing.index("#include <...> search starts here:") + 1:
                       listing.index("End of search list.")]
    cxx = [os.path.normpath(line.strip()) for line in searched if "/include/c++" in line]
    target = "x86_64-w64-mingw32"
    return target, ["--extra-arg=--target=" + target, "--extra-arg=-nostdinc++"] + [
        "--extra-arg=-isystem" + folder for folder in cxx]


names = subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True, text=True,
                       check=True).stdout.split()
# (folder, its arguments, file): each file with the first folder of each
# target that compiles it.
runs, taken = [], set()
for folder in folders:
    entries = json.load(open(os.path.join(folder, "compile_commands.json")))
    target, arguments = target_arguments(entries)
    compiled = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in entries}
    for name in names:
        if (target, name) not in taken and os.path.realpath(name) in compiled:
            taken.add((target, name))
            runs.append((folder, arguments, name))

print(f"clang-tidy: {len(runs)} files, {jobs} at a time")


def run(job):
    folder, arguments, name = job
    done = subprocess.run([tidy, "-p", folder, "--quiet"] + arguments + [name],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          errors="replace")
    # Only a failed run's output is kept: it holds the findings.
    return "" if done.returncode == 0 else done.stdout + done.stderr


with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    logs = list(pool.map(run, runs))

# Every finding once, with the output of the first run that showed it.
finding = re.compile(r"^(/[^:]+):\d+:\d+: (?:error|warning): .*\[([\w.-]+)(?:,-warnings-as-errors)?\]$")
new, seen = [], set()
for (folder, _, name), log in zip(runs, logs):
    shown = found = False
    for line in log.splitlines():
        if not finding.match(line):
            continue
        found = True
        if line in seen:
            continue
        seen.add(line)
        new.append(line.replace(root, ""))
        if not shown:
            print(f"== {name} ({folder})")
            sys.stdout.write(log)
            shown = True
    if log and not found:
        # A run that failed without a finding of the form above (clang-tidy
        # could not start, or crashed): a failure all the same.
        print(f"== {name} ({folder})")
        sys.stdout.write(log)
        new.append(f"{name}: clang-tidy failed with {folder} without a finding")
if new:
    print(f"clang-tidy: {len(new)} findings (.clang-tidy names the checks):", file=sys.stderr)
    for line in new:
        print("  " + line, file=sys.stderr)
    sys.exit(1)
print("clang-tidy: no findings")
PY
