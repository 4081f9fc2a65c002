#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and
# runs every test: the layout check first, in a plain build (then the
# Debian package's checks and clang-tidy over the core), under AddressSanitizer and
# UndefinedBehaviorSanitizer, and (the core) under ThreadSanitizer; then
# fuzzes the file and stream readers for a short, bounded time. Widget tests
# run on Qt's offscreen platform.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$FARLO_ROOT/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== Layout of the C++ files (clang-format) =="
"$FARLO_ROOT/scripts/check-format.sh"

echo "== Build and test (debug, warnings as errors, benchmarks built) =="
farlo_build "$FARLO_ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DFARLO_WERROR=ON -DFARLO_BUILD_BENCH=ON
ctest --test-dir "$FARLO_ROOT/build/test" -j "$FARLO_JOBS" --timeout 300

echo "== Debian package: a clean Release build, dpkg-deb, lintian, and the programs run from the unpacked package =="
"$FARLO_ROOT/scripts/check-package.sh"

echo "== clang-tidy over the core =="
"$FARLO_ROOT/scripts/check-tidy.sh" "$FARLO_ROOT/build/test"

echo "== Windows: the core, farlo-cli and the core tests built with MinGW-w64 and run under Wine =="
FARLO_LINUX_CLI="$FARLO_ROOT/build/test/src/cli/farlo-cli" "$FARLO_ROOT/scripts/test-windows.sh"

echo "== Build and test under AddressSanitizer + UndefinedBehaviorSanitizer =="
farlo_build "$FARLO_ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DFARLO_WERROR=ON -DFARLO_SANITIZE=address,undefined
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
LSAN_OPTIONS="suppressions=$FARLO_ROOT/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$FARLO_ROOT/build/asan" -j "$FARLO_JOBS" --timeout 600

echo "== Core tests under ThreadSanitizer (reader thread, alarm player, block queue) =="
farlo_build "$FARLO_ROOT/build/tsan" -DCMAKE_BUILD_TYPE=Debug -DFARLO_WERROR=ON -DFARLO_SANITIZE=thread -DFARLO_BUILD_GUI=OFF
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --test-dir "$FARLO_ROOT/build/tsan" -j "$FARLO_JOBS" --timeout 600

if [ -x "$FARLO_ROOT/scripts/fuzz.sh" ]; then
  echo "== Short fuzzing runs of the readers =="
  "$FARLO_ROOT/scripts/fuzz.sh"
fi
