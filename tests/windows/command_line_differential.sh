#!/bin/sh
# The Windows programs under Wine against their Linux builds on the command
# line: --help, -h, --version and unknown options each end
# with the same exit status and print the same lines on standard output and
# standard error (Windows' line ends read as Linux's).
#
# usage: command_line_differential.sh WINE_RUN LINUX_PROGRAM=WINDOWS_PROGRAM...
# (a pair whose Linux program was not built, travin in a build without Qt,
# is left out)
set -eu
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
wine_run=$(absolute "$1")
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# run WHERE PROGRAM ARG...: PROGRAM's exit status and output in WHERE.
run() {
  where=$scratch/$1
  shift
  mkdir -p "$where"
  status=0
  (cd "$where" && "$@" >out 2>err </dev/null) || status=$?
  echo "$status" >"$where/status"
  for file in out err; do tr -d '\r' <"$where/$file" >"$where/$file.lines"; done
}

for pair in "$@"; do
  linux=$(absolute "${pair%%=*}") windows=$(absolute "${pair#*=}")
  program=$(basename "$linux")
  if [ ! -x "$linux" ]; then
    echo "left out: $program, not built in the Linux build"
    continue
  fi
  for args in --help -h --version --no-such-option "-x a"; do
    # shellcheck disable=SC2086 # the arguments of a case are split at blanks
    run linux "$linux" $args
    # shellcheck disable=SC2086
    run windows "$wine_run" "$windows" $args
    for file in status out.lines err.lines; do
      if ! cmp -s "$scratch/linux/$file" "$scratch/windows/$file"; then
        echo "$program $args: the Windows $file differs from the Linux one's"
        diff "$scratch/linux/$file" "$scratch/windows/$file" || true
        failed=1
      fi
    done
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "the Windows programs answer their command lines as the Linux ones do"
