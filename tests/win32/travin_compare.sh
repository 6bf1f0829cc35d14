#!/bin/sh
# After travin.exe's automatic import (travin_driven_test, which compares
# its report area too): its Mardo.db dumps as the Linux kit's does.
#   travin_compare.sh FOLDER
set -eu
folder=$1
sqlite3 "$folder/window/Mardo.db" .dump >"$folder/window/dump.sql"
diff -u "$folder/expected/dump.sql" "$folder/window/dump.sql"
