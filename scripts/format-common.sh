# Shared by check-format.sh and format.sh: the pinned clang-format and the
# files it lays out.
# shellcheck shell=bash
FARLO_CLANG_FORMAT_MAJOR=14
FARLO_CLANG_FORMAT="${FARLO_CLANG_FORMAT:-clang-format}"

# Refuses a clang-format of another major version: each lays code out a
# little differently, so the tree would never settle.
farlo_require_clang_format() {
  if ! command -v "$FARLO_CLANG_FORMAT" >/dev/null 2>&1; then
    echo "clang-format is missing; install the Debian package clang-format (scripts/install-deps.sh)." >&2
    exit 2
  fi
  local version major
  version="$("$FARLO_CLANG_FORMAT" --version)"
  major="$(sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p' <<<"$version")"
  if [ "$major" != "$FARLO_CLANG_FORMAT_MAJOR" ]; then
    echo "$FARLO_CLANG_FORMAT is version ${major:-unknown} ('$version');" \
      "the layout is pinned to clang-format $FARLO_CLANG_FORMAT_MAJOR (Debian 12)." >&2
    echo "Install that one, or point FARLO_CLANG_FORMAT at it." >&2
    exit 2
  fi
}

# Prints the C++ files under version control that the layout applies to,
# NUL-separated.
farlo_cpp_files() {
  git -C "$FARLO_ROOT" ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h'
}
