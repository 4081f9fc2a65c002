#!/usr/bin/env bash
# Checks that every C++ file under src/, tests/, bench/ and fuzz/ is laid out
# as .clang-format says. Lists the files that are not and exits non-zero;
# scripts/format.sh fixes them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$FARLO_ROOT/scripts/format-common.sh"

farlo_require_clang_format
cd "$FARLO_ROOT"

# clang-format names each place that differs as "FILE:LINE:COLUMN: error:
# code should be clang-formatted"; anything else on its error output (a file
# it cannot read or parse) is shown as it is. One process at a time: clang
# writes a diagnostic in pieces, so parallel ones would mix their lines.
report="$(farlo_cpp_files | xargs -0 -r -n 50 \
  "$FARLO_CLANG_FORMAT" --style=file --dry-run --Werror 2>&1 >/dev/null || true)"
differ="$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" |
  sort -u)"
other="$(grep -e 'error:' <<<"$report" | grep -v -e 'error: code should be clang-formatted' || true)"

if [ -n "$other" ]; then
  echo "clang-format could not check every file:" >&2
  echo "$other" >&2
  exit 2
fi
if [ -z "$differ" ]; then
  exit 0
fi
echo "These $(wc -l <<<"$differ") files are not laid out as .clang-format says:" >&2
sed 's/^/  /' <<<"$differ" >&2
echo "Run scripts/format.sh to lay them out, then review and commit the change." >&2
exit 1
