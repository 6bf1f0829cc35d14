#!/bin/bash
# The kit's MSI in a fresh Wine prefix: msiinfo finds its tables and summary
# as a per-machine x64 package; `msiexec /i … /qn` installs the release
# folder's files, byte for byte, into Program Files\<the kit's name>\, from
# where the programs run; the Start-menu folder holds its three shortcuts and
# the installed programs list the kit with its version, publisher and icon.
# The MSI of a newer version replaces it (one entry, the newer); and
# `msiexec /x … /qn` leaves the prefix's files and registry as they were
# before, but for Windows Installer's own empty folder and keys.
#
#   msi_install.sh WINE_RUN WINESERVER MSI NEWER_MSI RELEASE_FOLDER ICON WORK
#
# WINE_RUN is the build's wine-run.sh; WORK a folder of this test, made anew,
# which holds the prefix (some 700 MB): removed when the test passes, kept
# for a look when it fails.
set -euo pipefail
wine_run=$1 wineserver=$2 msi=$3 newer_msi=$4 release=$5 icon=$6 work=$7

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
export KIT_WINE_PREFIX="$work/prefix"
finish() {
  WINEPREFIX="$KIT_WINE_PREFIX" "$wineserver" -k 2>/dev/null || true
  WINEPREFIX="$KIT_WINE_PREFIX" "$wineserver" -w 2>/dev/null || true
}
trap finish EXIT
drive_c="$KIT_WINE_PREFIX/drive_c"
wine() { "$wine_run" "$@" </dev/null | tr -d '\r'; }

# A property of an MSI, from its Property table.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2 }'; }

# --- the package, as msiinfo reads it
tables=$(msiinfo tables "$msi")
for table in File Component Directory Shortcut Registry Icon Upgrade Property Feature; do
  grep -qx "$table" <<<"$tables" || fail "the MSI has no $table table"
done
summary=$(msiinfo suminfo "$msi")
name=$(property "$msi" ProductName)
version=$(property "$msi" ProductVersion)
publisher=$(property "$msi" Manufacturer)
code=$(property "$msi" ProductCode)
newer_version=$(property "$newer_msi" ProductVersion)
newer_code=$(property "$newer_msi" ProductCode)
if [ -z "$name" ] || [ -z "$version" ] || [ -z "$publisher" ]; then
  fail "the MSI lacks a name, version or publisher"
fi
grep -qx "Template: x64;[0-9]*" <<<"$summary" || fail "the MSI is not for x64: $summary"
grep -qx "Subject: $name $version" <<<"$summary" || fail "the MSI's subject is not '$name $version'"
grep -qx "Author: $publisher" <<<"$summary" || fail "the MSI's author is not '$publisher'"
[ "$(property "$msi" ALLUSERS)" = 1 ] || fail "the MSI does not install per machine (ALLUSERS)"
arp_icon=$(property "$msi" ARPPRODUCTICON)
msiinfo export "$msi" Icon | tr -d '\r' | cut -f1 | grep -qx "$arp_icon" ||
  fail "ARPPRODUCTICON '$arp_icon' is not in the Icon table"
[ "$(property "$newer_msi" UpgradeCode)" = "$(property "$msi" UpgradeCode)" ] ||
  fail "the newer version's MSI has another UpgradeCode"
[ "$newer_code" != "$code" ] || fail "the newer version's MSI has the same ProductCode $code"

# --- the prefix before: its files and registry, to compare after uninstalling
wine cmd /c exit >/dev/null
snapshot() {
  (cd "$drive_c" && find . | LC_ALL=C sort) >"$work/files-$1"
  for root in HKLM HKCU; do
    "$wine_run" reg export "$root\\Software" "$(wine winepath -w "$work/$root-$1.reg")" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$work/$root-$1.reg" | tr -d '\r' >"$work/$root-$1.txt"
  done
}
snapshot before

install_folder="$drive_c/Program Files/$name"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The registry key of Windows Installer's product entry: the code's digits,
# each group's order reversed, and the last two groups' byte by byte.
packed_code() {
  local hex
  hex=$(tr -d '{}-' <<<"$1")
  printf '%s' "$(rev <<<"${hex:0:8}")" "$(rev <<<"${hex:8:4}")" "$(rev <<<"${hex:12:4}")"
  sed 's/\(.\)\(.\)/\2\1/g' <<<"${hex:16:16}"
}
# A value of the registry key, as `reg query` prints it; fails without it.
reg_value() { wine reg query "$1" /v "$2" | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }
menu_folders() { find "$drive_c" -type d -path "*/Start Menu/Programs/$name"; }

# --- installing
wine msiexec /i "$(wine winepath -w "$msi")" /qn || fail "msiexec /i ended with $?"

# The release folder's files, and only those.
diff <(cd "$release" && ls) <(cd "$install_folder" && ls) || fail "Program Files\\$name holds other files"
for file in "$release"/*; do
  cmp -s "$file" "$install_folder/${file##*/}" || fail "${file##*/} is not the release's"
done
for program in plinda mardo-migrate; do
  first_line=$(wine "C:\\Program Files\\$name\\$program.exe" --version | head -n 1)
  [ "$first_line" = "$program ($name) $version" ] ||
    fail "$program.exe from Program Files says '$first_line'"
done

[ "$(menu_folders | wc -l)" = 1 ] || fail "not one Start-menu folder '$name': $(menu_folders)"
menu=$(menu_folders)
[ "$(cd "$menu" && ls | LC_ALL=C sort | paste -sd ' ')" = "LEESMIJ.lnk Plinda.lnk Travin.lnk" ] ||
  fail "the Start-menu folder holds: $(ls "$menu")"
# A shortcut's target and arguments are UTF-16 strings in the .lnk.
link_says() { strings -a -el "$menu/$1.lnk" | grep -qF -- "$2" || fail "$1.lnk does not say $2"; }
link_says Travin 'travin.exe'
link_says Travin '--choose-folder'
link_says Plinda 'plinda.exe'
link_says LEESMIJ 'LEESMIJ.txt'

entry="$uninstall_key\\$code"
[ "$(reg_value "$entry" DisplayName)" = "$name" ] || fail "the installed programs do not list '$name'"
[ "$(reg_value "$entry" DisplayVersion)" = "$version" ] || fail "the entry's version is not $version"
[ "$(reg_value "$entry" Publisher)" = "$publisher" ] || fail "the entry's publisher is not $publisher"
grep -qiF "/X$code" <<<"$(reg_value "$entry" UninstallString)" || fail "the entry does not uninstall $code"
product_icon=$(reg_value "HKLM\\Software\\Classes\\Installer\\Products\\$(packed_code "$code")" ProductIcon)
cmp -s "$icon" "$(wine winepath -u "$product_icon")" || fail "the entry's icon '$product_icon' is not travin's"

# --- a newer version replaces it
wine msiexec /i "$(wine winepath -w "$newer_msi")" /qn || fail "msiexec /i of the newer version ended with $?"
if wine reg query "$entry" >/dev/null 2>&1; then fail "the older version stays listed after the newer"; fi
[ "$(reg_value "$uninstall_key\\$newer_code" DisplayVersion)" = "$newer_version" ] ||
  fail "the newer version is not listed"
diff <(cd "$release" && ls) <(cd "$install_folder" && ls) || fail "the newer version holds other files"
[ "$(menu_folders | wc -l)" = 1 ] || fail "not one Start-menu folder after the upgrade"

# --- uninstalling
wine msiexec /x "$(wine winepath -w "$newer_msi")" /qn || fail "msiexec /x ended with $?"
snapshot after
[ -z "$(menu_folders)" ] || fail "the Start-menu folder stays"
[ ! -e "$install_folder" ] || fail "Program Files\\$name stays: $(ls -A "$install_folder")"
# Windows Installer keeps its own folder and keys, empty.
left=$(diff "$work/files-before" "$work/files-after" | grep '^[<>]' | grep -vx '> ./windows/Installer' || true)
[ -z "$left" ] || fail "files differ from before the install: $left"
for root in HKLM HKCU; do
  left=$(diff "$work/$root-before.txt" "$work/$root-after.txt" | grep '^[<>]' |
    grep -v '^> $' | grep -v '^> \[HKEY_LOCAL_MACHINE\\Software\\.*\\Installer\(\\[^]]*\)\?\]$' || true)
  [ -z "$left" ] || fail "$root\\Software differs from before the install: $left"
done
finish
rm -rf "$work"
echo "the MSI installs, upgrades and uninstalls cleanly"
