#!/usr/bin/env bash
# Installs what is missing, builds Farlo and Ostrin, and starts Farlo.
# Farlo keeps its data folders (ListFiles, Loggings, ScreenDumps, ...) in its
# program folder, the current directory at start: here $FARLO_HOME,
# by default ~/Farlo. Extra arguments are passed to Farlo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$FARLO_ROOT/scripts/install-deps.sh"
farlo_build "$FARLO_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DFARLO_BUILD_TESTS=OFF

home="${FARLO_HOME:-$HOME/Farlo}"
mkdir -p "$home"
cd "$home"
echo "Starting Farlo in $home"
exec "$FARLO_ROOT/build/release/src/ui/farlo" "$@"
