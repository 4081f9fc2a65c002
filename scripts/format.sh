#!/usr/bin/env bash
# Lays out every C++ file under src/, tests/, bench/ and fuzz/ in place, as
# .clang-format says. scripts/check-format.sh checks the same files.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$FARLO_ROOT/scripts/format-common.sh"

farlo_require_clang_format
cd "$FARLO_ROOT"
farlo_cpp_files | xargs -0 -r -n 40 -P "$FARLO_JOBS" "$FARLO_CLANG_FORMAT" --style=file -i
