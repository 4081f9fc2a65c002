#!/usr/bin/env bash
# Builds the Debian package from a clean Release build in build/pkg and
# prints the path of the .deb (farlo_<version>_<arch>.deb). Install it with
#   sudo apt install ./build/pkg/farlo_*.deb
# The compiler and linker flags are Debian's (dpkg-buildflags: hardening,
# reproducible paths); ccache, when installed, keeps a rebuild short.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$FARLO_ROOT/scripts/install-deps.sh"
dir="$FARLO_ROOT/build/pkg"
rm -rf "$dir"

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Every hardening Debian knows, bindnow and PIE too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
farlo_build "$dir" -DCMAKE_BUILD_TYPE=Release -DFARLO_BUILD_TESTS=OFF -DFARLO_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >&2

cpack --config "$dir/CPackConfig.cmake" -B "$dir" >&2
deb=("$dir"/farlo_*.deb)
if [ ! -f "${deb[0]}" ]; then
  echo "package.sh: cpack wrote no farlo_*.deb into $dir" >&2
  exit 1
fi
echo "${deb[0]}"
