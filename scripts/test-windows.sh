#!/usr/bin/env bash
# Builds the core, farlo-cli and the core tests for Windows with the MinGW-w64
# cross compiler and runs them under Wine:
#   1. every core test program (build/win/tests/*/*.exe);
#   2. farlo-cli on the sample data, with each output and each written file
#      compared byte for byte with what the Linux farlo-cli gives.
# Skips with a message when the cross compiler or Wine is not installed
# (scripts/install-deps.sh installs both); fails when anything differs or a
# test fails.
#
#   scripts/test-windows.sh                   (FARLO_JOBS=2 for two cores)
#   FARLO_LINUX_CLI=path/to/farlo-cli scripts/test-windows.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

started=$(date +%s)
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "test-windows: x86_64-w64-mingw32-g++-posix not found (apt-get install g++-mingw-w64-x86-64); skipped"
  exit 0
fi
WINE=""
for w in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$w" >/dev/null 2>&1; then WINE=$(command -v "$w"); break; fi
done
if [ -z "$WINE" ]; then
  echo "test-windows: wine not found (apt-get install wine64); skipped"
  exit 0
fi

WINESERVER=""
for w in wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
  if command -v "$w" >/dev/null 2>&1; then WINESERVER=$(command -v "$w"); break; fi
done

WIN="$FARLO_ROOT/build/win"
echo "-- Windows build (MinGW-w64) in build/win"
farlo_build "$WIN" -DCMAKE_TOOLCHAIN_FILE="$FARLO_ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DFARLO_WERROR=ON -DFARLO_BUILD_GUI=OFF
built=$(date +%s)

# Wine's own folder lives in the build, never in the home folder. Its first
# start creates it (about 20 s).
export WINEPREFIX="$WIN/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No TZ: Wine takes the system's zone, and the tests set their own.
unset TZ
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- Creating the Wine prefix"
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
fi
# One Wine server for the whole run: one that ends between two programs
# races with the next program's start ("recvmsg: Connection reset by peer").
# The server that made the prefix is still shutting down when wineboot
# returns, and a second server cannot start beside it ("-p" then fails and
# every program gets a short-lived server of its own), so wait for it to end
# first. A server left by an aborted run never ends by itself: end it.
if [ -n "$WINESERVER" ]; then
  timeout 60 "$WINESERVER" -w >/dev/null 2>&1 || "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 60 "$WINESERVER" -w >/dev/null 2>&1 || true
  if ! "$WINESERVER" -p >/dev/null 2>&1; then
    echo "test-windows: the Wine server for $WINEPREFIX did not start"
    exit 1
  fi
fi

# A COM port for the serial device's test: Wine's COM42 is a pseudo-terminal
# that a small helper holds open for the length of the run. Without python3
# the test of an open port is skipped (FARLO_TEST_SERIAL_PORT unset).
pty_pid=""
if command -v python3 >/dev/null 2>&1; then
  pty_name="$WIN/pty-name"
  rm -f "$pty_name"
  python3 -c '
import os, pty, signal, sys
master, slave = pty.openpty()
with open(sys.argv[1] + ".tmp", "w") as f: f.write(os.ttyname(slave))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
signal.pause()' "$pty_name" &
  pty_pid=$!
  for _ in $(seq 100); do [ -f "$pty_name" ] && break; sleep 0.05; done
  if [ -f "$pty_name" ]; then
    mkdir -p "$WINEPREFIX/dosdevices"
    ln -sfn "$(cat "$pty_name")" "$WINEPREFIX/dosdevices/com42"
    export FARLO_TEST_SERIAL_PORT=COM42
  fi
fi
cleanup() {
  if [ -n "$pty_pid" ]; then kill "$pty_pid" 2>/dev/null || true; fi
  # Ends the Wine server of this prefix only.
  if [ -n "$WINESERVER" ]; then "$WINESERVER" -k >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

status=0
echo "-- Core tests under Wine"
for exe in "$WIN"/tests/*/*.exe; do
  name=$(basename "$exe" .exe)
  log="$WIN/$name.log"
  if (cd "$(dirname "$exe")" && "$WINE" "./$name.exe" --gtest_brief=1 >"$log" 2>&1); then
    summary=$(tr -d '\r' <"$log" | { grep -E '^\[  (PASSED  |SKIPPED )\]' || true; } | sed 's/\[  PASSED  \] /passed /; s/\[  SKIPPED \]/, skipped/; s/\.$//' | tr -d '\n')
    echo "   $name: $summary"
  else
    echo "   $name: FAILED"
    grep -v '^Running main' "$log" | tail -40
    status=1
  fi
done

# ---- farlo-cli, Windows against Linux ----
LINUX_CLI="${FARLO_LINUX_CLI:-$FARLO_ROOT/build/test/src/cli/farlo-cli}"
if [ ! -x "$LINUX_CLI" ]; then
  echo "-- Linux farlo-cli for the comparison (build/test)"
  farlo_build "$FARLO_ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DFARLO_WERROR=ON >/dev/null
fi
WIN_CLI="$WIN/src/cli/farlo-cli.exe"
RUNS="$WIN/cli-runs"
rm -rf "$RUNS"
mkdir -p "$RUNS/input"

# The same inputs for both: the sample lists, the demo capture, a hex log
# with LF and CRLF lines, two day files. The program folders have a name
# outside ASCII and lie deeper than the 260 characters of old Windows paths.
folder=$'Pr\xc3\xb6gram \xc3\x98'
for level in 1 2 3 4 5 6 7 8; do folder="level-$level-of-a-deep-program-folder/$folder"; done
for side in linux windows; do
  mkdir -p "$RUNS/$side/$folder/ListFiles" "$RUNS/$side/$folder/Loggings" "$RUNS/$side/out"
  cp "$FARLO_ROOT"/data/sample/ListFiles/*.lst.txt "$RUNS/$side/$folder/ListFiles/"
  printf ' 94.00 6201 YLE1     2215.07 FIN Yle Radio Suomi,Lahti|fading\r\n' >"$RUNS/$side/$folder/Loggings/20061025.txt"
  printf '101.10 62C1          0905.30     |\r\n 94.30 E201 P1       0910.00 SWE P1,Stockholm|\r\n' \
    >"$RUNS/$side/$folder/Loggings/20061026.txt"
done
printf 'RDS log 94.3 MHz\r\nD3A3 0548 E344 5241 @2019/05/04 20:15:21.79\r\nD3A3 0549 60AB 4449 @2019/05/04 20:15:21.88\r\n' >"$RUNS/input/groups.hex"
printf 'D3A3 054A E344 4F20 @2019/05/04 20:15:21.96\nd3a3 054f 60ab 3720 @2019/05/04 20:15:22.05\nD3A30549E3444449\n' >>"$RUNS/input/groups.hex"
cp "$FARLO_ROOT/data/demo/session.capture" "$RUNS/input/"

# run NAME ARGS...: runs both programs in their side's folder; @F stands for
# the program folder, relative to it (winepath cuts a longer name at 260
# characters), @I for the input folder. Output and exit code are kept.
run() {
  local name=$1
  shift
  local side dir args a
  for side in linux windows; do
    dir="$RUNS/$side"
    args=()
    for a in "$@"; do
      if [ "$side" = windows ]; then
        a=${a//@F/${folder//\//\\}}
        a=${a//@I/$("$WINE" winepath -w "$RUNS/input" 2>/dev/null)}
      else
        a=${a//@F/$folder}
        a=${a//@I/$RUNS/input}
      fi
      args+=("$a")
    done
    set +e
    if [ "$side" = windows ]; then
      (cd "$dir" && "$WINE" "$WIN_CLI" "${args[@]}" >"$dir/out/$name.out" 2>"$dir/out/$name.err")
    else
      (cd "$dir" && "$LINUX_CLI" "${args[@]}" >"$dir/out/$name.out" 2>"$dir/out/$name.err")
    fi
    echo $? >"$dir/out/$name.code"
    set -e
  done
}

run decode-capture-text decode --input capture --start 2024-03-15T14:32:00 @I/session.capture
run decode-hex-dump decode --input hex --format dump --encoding cp1252 @I/groups.hex
run decode-hex-events decode --input hex --events @I/groups.hex
run stations stations --folder @F
run find-stn find-stn 89.30 6201 --folder @F
run partial partial radio --folder @F --encoding cp1252
run import-hex import-hex @I/groups.hex --folder @F --freq 94.3 --start 2024-03-15T14:32:00
run locations locations --folder @F
run log-summary log-summary --encoding cp1252 --folder @F @F/Loggings/20061025.txt @F/Loggings/20061026.txt

# What may differ: import-hex prints the dump's full path (a drive letter
# and backslashes on Windows), so only its file name is compared. A capture
# replays through the real reader thread, whose timing against the decoding
# thread can move a time stamp of the replay by a second and with it what a
# history holds: only the station's fields that timing cannot move are
# compared there. Everything else is compared byte for byte.
mask() {
  case "$1" in
    import-hex) sed 's#.*[/\\]##' ;;
    decode-capture-*) grep -E '^(Freq|PI|PTY|TP|ECC|PS|Country|AF|AF list): ' || true ;;
    *) cat ;;
  esac
}
echo "-- farlo-cli under Wine against Linux"
for code in "$RUNS"/linux/out/*.code; do
  name=$(basename "$code" .code)
  for side in linux windows; do
    mask "$name" <"$RUNS/$side/out/$name.out" >"$RUNS/$side/out/$name.cmp"
    cp "$RUNS/$side/out/$name.code" "$RUNS/$side/out/$name.rc"
  done
  for part in rc cmp; do
    if ! cmp -s "$RUNS/linux/out/$name.$part" "$RUNS/windows/out/$name.$part"; then
      echo "   $name: $([ $part = rc ] && echo "exit code" || echo "standard output") differs"
      diff <(od -c "$RUNS/linux/out/$name.$part") <(od -c "$RUNS/windows/out/$name.$part") | head -20 || true
      status=1
    fi
  done
  if [ "$(cat "$code")" != 0 ]; then
    echo "   $name: exit code $(cat "$code") on Linux"
    cat "$RUNS/linux/out/$name.err"
    status=1
  fi
done
# Every file the runs wrote or left (lists, Coordinates.txt, Errors.txt,
# dumps, day files), byte for byte.
if ! diff -r "$RUNS/linux/$folder" "$RUNS/windows/$folder" >"$RUNS/files.diff"; then
  echo "   written files differ:"
  head -40 "$RUNS/files.diff"
  status=1
fi
files=$(find "$RUNS/linux/$folder" -type f | wc -l)
dumps=$(find "$RUNS/linux/$folder/ScreenDumps" -type f 2>/dev/null | wc -l)
echo "   $(ls "$RUNS"/linux/out/*.code | wc -l) runs, $files files ($dumps dumps) compared"
if [ "$dumps" -eq 0 ] || [ ! -f "$RUNS/linux/$folder/ListFiles/Coordinates.txt" ]; then
  echo "   import-hex or locations wrote nothing"
  status=1
fi

echo "test-windows: $([ $status -eq 0 ] && echo OK || echo FAILED) (build $((built - started)) s, all $(($(date +%s) - started)) s)"
exit $status
