#!/bin/sh
# Installs the Debian packages the kit needs, and only those that are missing;
# runs apt-get as root, else through sudo.
#
#   tools/install-deps.sh run    what building and running the programs needs (make run)
#   tools/install-deps.sh        that and what the tests need (make test)
set -eu

# Building and running; librsvg2-bin renders travin's icons, and
# dpkg-buildflags (dpkg-dev) gives the hardening flags. GoogleTest is here
# too: the build folder that make run shares with make test is configured
# with its tests.
# libxkbcommon-dev: Qt's CMake files look for XKB each time Qt is found, and
# say "Could NOT find XKB" without it.
RUN_PACKAGES="g++ make cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxkbcommon-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest
  fonts-liberation2 qt6-translations-l10n librsvg2-bin dpkg-dev"
# The tests: the sanitizer build and the format and tidy checks (clang), the
# printouts (poppler, ghostscript), the windows on X (xvfb; dbus-x11 for the
# check that travin leaves no session bus running), the Windows
# build under Wine (its MSI: wixl, msiinfo of msitools; travin.exe's icon and
# the programs' resources: icoutils), the package checks (lintian, the menu
# entry, the manual pages) and the JSON schema validator. The benchmark of
# the window's start watches the screen and clicks through Xlib and XTest.
TEST_PACKAGES="clang libclang-rt-14-dev clang-format clang-tidy sqlite3 time
  poppler-utils ghostscript binutils xvfb dbus-x11
  g++-mingw-w64-x86-64 wine64 wixl msitools icoutils
  lintian desktop-file-utils man-db groff-base bsdextrautils
  python3 python3-jsonschema
  libx11-dev libxtst-dev"

case "${1:-test}" in
  run) PACKAGES=$RUN_PACKAGES ;;
  test)
    PACKAGES="$RUN_PACKAGES $TEST_PACKAGES"
    # npm: the Windows build fetches SQLite's amalgamation with it
    # (cmake/sqlite_amalgamation.cmake). Debian's, unless an npm is there
    # already: Node.js's own packages bring one, which Debian's conflicts with.
    command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
    ;;
  *)
    echo "usage: tools/install-deps.sh [run|test]" >&2
    exit 1
    ;;
esac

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
