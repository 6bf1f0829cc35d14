#!/bin/sh
# install_test.sh BUILD VERSION PROGRAM...: installs BUILD into a scratch
# prefix and runs each installed program's --help, -h and --version from
# there, and wrong command lines; checks that its manual page (with the exit statuses
# its help lists), the schema and travin's menu entry and icon are where a
# desktop and man look for them.
set -eu
build=$1 version=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What packaging/copyright states, as every --version prints it.
copyright="Copyright (C) 2026 the developers of the Kolvander-Mardo kit"
licence="License: proprietary. All rights reserved."

# wrong_command_line PROGRAM ERROR ARG...: PROGRAM run with ARG... ends with
# exit status 1 and says "PROGRAM: ERROR" and the hint to --help, and only
# that, on standard error.
wrong_command_line() {
  program=$1 error=$2
  shift 2
  status=0
  err=$("$prefix/bin/$program" "$@" 2>&1 >/dev/null </dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "$program $* exits with $status"
  [ "$err" = "$program: $error
Try '$program --help' for more information." ] || fail "$program $*: $err"
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in "$@"; do
  installed=$prefix/bin/$program
  [ -x "$installed" ] || fail "$program is not installed in bin"
  # From another folder and without the build tree on the PATH.
  out=$(cd / && "$installed" --version) || fail "$program --version exits with $?"
  [ "$out" = "$program (Kolvander-Mardo kit) $version
$copyright
$licence" ] || fail "$program --version: $out"
  out=$(cd / && "$installed" --help </dev/null) || fail "$program --help exits with $?"
  echo "$out" | head -n 1 | grep -q "^Usage: $program " || fail "$program --help: $out"
  echo "$out" | grep -q -- "--version" || fail "$program --help does not name --version"
  echo "$out" | grep -q -- "-h, --help" || fail "$program --help does not name -h"
  short=$(cd / && "$installed" -h </dev/null) || fail "$program -h exits with $?"
  [ "$short" = "$out" ] || fail "$program -h is not its --help: $short"
  wrong_command_line "$program" "unknown option --no-such-option" --no-such-option
  wrong_command_line "$program" "unknown option -x" -x
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no manual page $page"
  zcat "$page" | grep -q "^\.SH NAME" || fail "$page has no NAME"
  if echo "$out" | grep -q "^Exit status:$"; then
    zcat "$page" | grep -q '^\.SH "EXIT STATUS"$' || fail "$page has no EXIT STATUS"
  fi
done

# The operands of the programs that take some, wrong.
for program in "$@"; do
  case $program in
    mardo-create-db)
      wrong_command_line mardo-create-db "the FOLDER is needed"
      wrong_command_line mardo-create-db "too many arguments: b" a b
      ;;
    kolvander-sample)
      wrong_command_line kolvander-sample "the FOLDER and the number of CUSTOMERS are needed" a
      ;;
    mardo-migrate)
      wrong_command_line mardo-migrate "the Kolvander folder and the Mardo folder are needed" \
        --waar 1 --wanneer 1 a
      ;;
  esac
done

[ -f "$prefix/share/kolvander-mardo-kit/mardo_schema.sql" ] || fail "the schema is not installed"
[ -f "$prefix/share/kolvander-mardo-kit/summary.schema.json" ] || fail "the summary's schema is not installed"
case " $* " in
  *" travin "*)
    desktop=$prefix/share/applications/travin.desktop
    grep -q "^Exec=travin --choose-folder$" "$desktop" || fail "$desktop does not start travin so"
    [ -f "$prefix/share/icons/hicolor/scalable/apps/travin.svg" ] || fail "travin has no icon"
    ;;
esac
echo "installed and answered: $*"
