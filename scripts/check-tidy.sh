#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the core's sources (the
# folders of src/ but ui, platform, cli and portselect, outside their gui/
# sub-folders), every finding an error.
#   scripts/check-tidy.sh BUILD-DIR
# BUILD-DIR is a configured build whose compile_commands.json gives each
# file's flags, for example build/test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD-DIR (a configured build with compile_commands.json, for example build/test)" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build has no compile_commands.json; configure it with CMake first." >&2
  exit 2
fi
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy is missing; install the Debian package clang-tidy (scripts/install-deps.sh)." >&2
  exit 2
fi

cd "$FARLO_ROOT"
mapfile -t files < <(git ls-files -- 'src/*.cpp' | grep -Ev '^src/(ui|platform|cli|portselect)/|/gui/')
if [ ${#files[@]} -eq 0 ]; then
  echo "No core sources found under $FARLO_ROOT/src." >&2
  exit 2
fi

# Findings in the core's own headers count too; Qt and the standard library
# are not ours to fix.
header_filter="^$FARLO_ROOT/src/"
echo "clang-tidy: ${#files[@]} core sources, $FARLO_JOBS at a time"
# Not run-clang-tidy: Debian 12's forces colour codes into the output and
# cannot turn warnings into errors. Each file's findings are printed in one
# piece, so parallel runs do not mix their lines.
# shellcheck disable=SC2016
printf '%s\0' "${files[@]}" | xargs -0 -r -n 1 -P "$FARLO_JOBS" sh -c '
  out="$(clang-tidy --quiet -p "$0" --header-filter="$1" --warnings-as-errors="*" "$2" 2>&1)"
  rc=$?
  out="$(printf "%s\n" "$out" | grep -Ev "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.\$")"
  [ -z "$out" ] || printf "%s\n" "$out"
  exit $rc' "$build" "$header_filter" || {
  echo "clang-tidy found problems in the core (see above); fix them, or mark a wrong finding" \
    "with NOLINT(check) and the reason." >&2
  exit 1
}
