#!/bin/sh
# install_test.sh BUILD VERSION PROGRAM...: installs BUILD into a scratch
# prefix and runs each installed program's --help and --version from there,
# and a wrong option; checks that its manual page (with the exit statuses
# its help lists), the schema and travin's menu entry and icon are where a
# desktop and man look for them.
set -eu
build=$1 version=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in "$@"; do
  installed=$prefix/bin/$program
  [ -x "$installed" ] || fail "$program is not installed in bin"
  # From another folder and without the build tree on the PATH.
  out=$(cd / && "$installed" --version) || fail "$program --version exits with $?"
  [ "$out" = "$program (Kolvander-Mardo kit) $version" ] || fail "$program --version: $out"
  out=$(cd / && "$installed" --help </dev/null) || fail "$program --help exits with $?"
  echo "$out" | head -n 1 | grep -q "^Usage: $program " || fail "$program --help: $out"
  echo "$out" | grep -q -- "--version" || fail "$program --help does not name --version"
  status=0
  err=$("$installed" --no-such-option 2>&1 >/dev/null </dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "$program --no-such-option exits with $status"
  [ "$err" = "$program: unknown option --no-such-option
Try '$program --help' for more information." ] || fail "$program --no-such-option: $err"
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no manual page $page"
  zcat "$page" | grep -q "^\.SH NAME" || fail "$page has no NAME"
  if echo "$out" | grep -q "^Exit status:$"; then
    zcat "$page" | grep -q '^\.SH "EXIT STATUS"$' || fail "$page has no EXIT STATUS"
  fi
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
