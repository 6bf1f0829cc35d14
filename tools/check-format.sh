#!/bin/sh
# Fails, naming each file, when a C++ file of the repository differs from
# what clang-format makes of it with the repository's .clang-format
# (`clang-format -i FILE` mends one), or includes one of the repository's
# headers by its bare name: a header is included by its path from the
# repository's root ("importer/db/sql_error.h"), generated ones by their
# path in the build ("command_line/generated/kit_version.h").
set -eu
cd "$(dirname "$0")/.."
differ=""
for file in $(git ls-files '*.cpp' '*.h'); do
  clang-format --style=file "$file" | cmp -s - "$file" || differ="$differ $file"
done
bare=$(git grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+"' -- '*.cpp' '*.h' || true)
[ -z "$differ" ] && [ -z "$bare" ] && exit 0
if [ -n "$differ" ]; then
  echo "These files differ from .clang-format (clang-format -i FILE mends them):" >&2
  for file in $differ; do echo "  $file" >&2; done
fi
if [ -n "$bare" ]; then
  echo "These includes name a header without its folder (write its path from the repository's root):" >&2
  echo "$bare" | sed 's/^/  /' >&2
fi
exit 1
