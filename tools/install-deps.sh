#!/bin/sh
# Installs the Debian packages that building and testing the kit needs.
# Does nothing when all of them are there; runs apt-get as root, else through sudo.
set -eu

# libxkbcommon-dev: Qt's CMake files look for XKB each time Qt is found, and
# say "Could NOT find XKB" without it.
PACKAGES="g++ make cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxkbcommon-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy sqlite3 libsqlite3-dev time
  fonts-liberation2 poppler-utils ghostscript binutils xvfb
  g++-mingw-w64-x86-64 wine64
  dpkg-dev lintian python3 python3-jsonschema man-db groff-base bsdextrautils"
# npm: the Windows build fetches SQLite's amalgamation with it
# (cmake/sqlite_amalgamation.cmake). Debian's, unless an npm is there
# already: Node.js's own packages bring one, which Debian's conflicts with.
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"

missing=""
for pkg in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "These packages are missing and neither root nor sudo is available:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing </dev/null
