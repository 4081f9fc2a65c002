# Shared by the scripts: where the project is and how it is configured.
# shellcheck shell=bash
FARLO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FARLO_JOBS="${FARLO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# farlo_build <build-dir> [cmake options...]: configure (once) and build.
farlo_build() {
  local dir="$1"
  shift
  local generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$FARLO_ROOT" -B "$dir" "${generator[@]}" "$@"
  else
    cmake -S "$FARLO_ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$FARLO_JOBS"
}
