# shellcheck shell=sh
# What the differentials on a full disk share (plinda_differential.sh,
# migrate_differential.sh); sourced, never run. Mounting needs root.
#
#   may_mount SCRATCH    whether this user may mount a file system (tried in
#                        SCRATCH/probe)
#   mount_small SOURCE ROOM FOLDER...
#                        a tmpfs on each FOLDER (made if need be) with room
#                        for the files of SOURCE and ROOM KiB beside them;
#                        each FOLDER is added to $mounted, which the caller's
#                        trap unmounts

may_mount() {
  mkdir -p "$1/probe"
  mount -t tmpfs -o size=64k kit-full-disk "$1/probe" 2>/dev/null || return 1
  umount "$1/probe"
}

mount_small() {
  small_source=$1 small_room=$2
  shift 2
  # tmpfs gives each file whole pages, and a folder none.
  small_page=$(getconf PAGESIZE) small_kib=0
  for small_file in "$small_source"/*; do
    small_kib=$((small_kib + ($(wc -c <"$small_file") + small_page - 1) / small_page * small_page / 1024))
  done
  for small_folder in "$@"; do
    mkdir -p "$small_folder"
    mount -t tmpfs -o size=$((small_kib + small_room))k kit-full-disk "$small_folder"
    mounted="$mounted $small_folder"
  done
}
