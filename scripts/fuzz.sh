#!/usr/bin/env bash
# Builds the libFuzzer targets (one per fuzz/*Fuzz.cpp) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, and runs each
# for a short, bounded time on a fresh corpus seeded from fuzz/corpus/NAME/.
# Fails when a fuzzer finds a crash, a leak, undefined behaviour or a hang;
# the input that did it is kept as build/fuzz/artifacts/NAME-crash-... .
# Skips, successfully, when clang++ is not installed.
#
#   scripts/fuzz.sh                    # 20 seconds per fuzzer
#   FUZZ_SECONDS=300 scripts/fuzz.sh   # longer runs
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${FUZZ_SECONDS:-20}"
jobs="${FARLO_FUZZ_JOBS:-2}"
build="$FARLO_ROOT/build/fuzz"

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipping the fuzzing runs"
  exit 0
fi

shopt -s nullglob
sources=("$FARLO_ROOT"/fuzz/*Fuzz.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "fuzz: no fuzz/*Fuzz.cpp; nothing to do"
  exit 0
fi

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$FARLO_ROOT" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFARLO_BUILD_FUZZ=ON -DFARLO_BUILD_GUI=OFF -DFARLO_BUILD_TESTS=OFF -DFARLO_BUILD_BENCH=OFF >/dev/null
else
  cmake -S "$FARLO_ROOT" -B "$build" >/dev/null
fi
cmake --build "$build" --target farlo_fuzzers -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$FARLO_ROOT/scripts/lsan.supp:print_suppressions=0"

mkdir -p "$build/artifacts"
failed=()
for src in "${sources[@]}"; do
  name="$(basename "$src" .cpp)"
  binary="$(find "$build" -type f -name "$name" -perm -u+x | head -n 1)"
  if [ -z "$binary" ]; then
    echo "fuzz: $name was not built"
    failed+=("$name")
    continue
  fi
  corpus="$build/corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  dirs=("$corpus")
  if [ -d "$FARLO_ROOT/fuzz/corpus/$name" ]; then dirs+=("$FARLO_ROOT/fuzz/corpus/$name"); fi
  log="$build/$name.log"
  echo "fuzz: $name for ${seconds}s"
  if "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name-" "${dirs[@]}" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|new_units_added)" "$log" | sed "s/^/fuzz: $name /" || true
  else
    echo "fuzz: $name FAILED (log: $log)"
    tail -n 40 "$log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: all fuzzers ran clean"
