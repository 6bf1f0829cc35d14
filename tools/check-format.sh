#!/bin/sh
# Fails, naming each file, when a C++ file of the repository differs from
# what clang-format makes of it with the repository's .clang-format.
# `clang-format -i FILE` mends one.
set -eu
cd "$(dirname "$0")/.."
differ=""
for file in $(git ls-files '*.cpp' '*.h'); do
  clang-format --style=file "$file" | cmp -s - "$file" || differ="$differ $file"
done
[ -z "$differ" ] && exit 0
echo "These files differ from .clang-format (clang-format -i FILE mends them):" >&2
for file in $differ; do echo "  $file" >&2; done
exit 1
