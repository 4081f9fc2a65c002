#!/usr/bin/env bash
# Installs what is missing, builds Farlo and Ostrin, and starts Farlo.
#
# Without arguments Farlo starts its demo: sample station lists and a
# recorded reception session replayed in a loop, in a folder and with
# settings of its own (~/.local/share/Quorvane/FarloDemo), so the window
# updates live without a receiver and the listener's settings stay as they
# are.
#
# With arguments (for example --source /dev/ttyUSB0) Farlo starts in its
# program folder, the current directory at start: here $FARLO_HOME, by
# default ~/Farlo, where it keeps ListFiles, Loggings, ScreenDumps, ...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$FARLO_ROOT/scripts/install-deps.sh"
farlo_build "$FARLO_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DFARLO_BUILD_TESTS=OFF

farlo="$FARLO_ROOT/build/release/src/ui/farlo"
if [ "$#" -eq 0 ]; then
  echo "Starting the Farlo demo"
  exec "$farlo" --demo
fi
home="${FARLO_HOME:-$HOME/Farlo}"
mkdir -p "$home/Maps"
# The map window's picture belongs in the program folder's "Maps".
[ -e "$home/Maps/World.bmp" ] || cp "$FARLO_ROOT/data/Maps/World.bmp" "$home/Maps/"
cd "$home"
echo "Starting Farlo in $home"
exec "$farlo" "$@"
