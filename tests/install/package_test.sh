#!/bin/sh
# package_test.sh BUILD PROGRAM...: builds the Debian package of BUILD in a
# scratch folder, checks that it holds every program, its manual page,
# travin's menu entry and icon, and that lintian reports no error.
set -eu
build=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
set -- "$@"
deb=$(ls "$scratch"/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
expect() { echo "$contents" | grep -qx "./$1" || fail "the package has no /$1"; }
for program in "$@"; do
  expect "usr/bin/$program"
  expect "usr/share/man/man1/$program.1.gz"
done
expect usr/share/applications/travin.desktop
expect usr/share/icons/hicolor/scalable/apps/travin.svg
expect usr/share/kolvander-mardo-kit/mardo_schema.sql
dpkg-deb -f "$deb" Depends | grep -q "libc6" || fail "no dependencies read from the libraries"

lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports an error"
echo "$(basename "$deb"): every program, its manual page, the menu entry and the icon"
