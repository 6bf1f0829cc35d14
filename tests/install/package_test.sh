#!/bin/sh
# package_test.sh BUILD PROGRAM...: builds the Debian package of BUILD in a
# scratch folder, checks that it holds every program, its manual page (with
# its exit statuses), the README, travin's menu entry (which
# desktop-file-validate finds nothing in) and icon in every size, and that
# lintian reports no error, no missing hardening and no unneeded section of
# a program (as dh_strip removes them); then runs
# the programs as the package installs them with Qt's SQL drivers out of
# reach: they reach Mardo.db through SQLite alone.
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
for size in 16 32 48 64 128 256; do
  expect "usr/share/icons/hicolor/${size}x${size}/apps/travin.png"
done
expect usr/share/kolvander-mardo-kit/mardo_schema.sql
expect usr/share/kolvander-mardo-kit/summary.schema.json
expect usr/share/doc/kolvander-mardo-kit/README.md.gz
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q "libc6" || fail "no dependencies read from the libraries"
echo "$depends" | grep -q "libsqlite3" || fail "the package does not depend on SQLite: $depends"
echo "$depends" | grep -q "libqt6sql" && fail "the package depends on Qt's SQL module: $depends"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in "$@"; do
  readelf -d "$root/usr/bin/$program" | grep -q "libQt6Sql" && fail "$program needs libQt6Sql"
  page=$root/usr/share/man/man1/$program.1.gz
  MANWIDTH=80 man -l "$page" 2>/dev/null | col -b | grep -qx "EXIT STATUS" ||
    fail "the manual page of $program shows no EXIT STATUS"
done
# As root, Qt's SQL drivers are hidden under an empty folder of a mount
# namespace of the run's own; otherwise they are merely not needed.
drivers=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /nonexistent)/sqldrivers
without_sql_drivers() {
  if [ "$(id -u)" -eq 0 ] && [ -d "$drivers" ] && unshare -m true 2>/dev/null; then
    unshare -m sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh "$drivers" "$@"
  else
    "$@"
  fi
}
"$build/tools/sample_kolvander/kolvander-sample" "$scratch/kolvander" 50 1 >/dev/null
mkdir "$scratch/mardo"
without_sql_drivers "$root/usr/bin/mardo-migrate" --waar 1 --wanneer 1 --create \
  "$scratch/kolvander" "$scratch/mardo" >"$scratch/report.txt" 2>"$scratch/summary.txt" ||
  { cat "$scratch/summary.txt" >&2; fail "the installed mardo-migrate exits with $?"; }
rows=$(sqlite3 "$scratch/mardo/Mardo.db" 'SELECT COUNT(*) FROM "Customers"')
[ "$rows" -gt 0 ] || fail "the installed mardo-migrate stored no customers"
status=0
(cd "$scratch/mardo" && without_sql_drivers env QT_QPA_PLATFORM=offscreen timeout 3 \
  "$root/usr/bin/travin" 2>"$scratch/travin.txt") || status=$?
[ "$status" -eq 124 ] || { cat "$scratch/travin.txt" >&2; fail "the installed travin ended with $status"; }

# desktop-file-validate prints its errors, warnings and hints, and exits with 0
# on all but errors: anything it prints fails.
validated=$(desktop-file-validate "$root/usr/share/applications/travin.desktop" 2>&1) ||
  fail "desktop-file-validate: $validated"
[ -z "$validated" ] || fail "desktop-file-validate: $validated"

lintian --fail-on error --pedantic --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" ||
  { cat "$scratch/lintian.txt" >&2; fail "lintian reports an error"; }
cat "$scratch/lintian.txt"
grep -E "hardening-|binary-has-unneeded-section" "$scratch/lintian.txt" &&
  fail "lintian finds a program not hardened or not stripped as Debian strips"
echo "$(basename "$deb"): every program, its manual page, the README, the menu entry and the icon in every size"
