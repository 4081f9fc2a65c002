#!/bin/sh
# Compiles the Windows serial device, and the core sources around it, with
# the MinGW-w64 cross compiler from Debian (g++-mingw-w64-x86-64): a syntax
# and type check of code that only a Windows build runs. Skips with a
# message when the compiler is not installed.
set -eu
cd "$(dirname "$0")/.."

# The posix thread model provides std::thread and std::mutex, which the core
# uses; the win32 model of the same package does not.
CXX=""
for c in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++; do
  if command -v "$c" >/dev/null 2>&1; then CXX=$c; break; fi
done
if [ -z "$CXX" ]; then
  echo "check-win32: x86_64-w64-mingw32-g++ not found (apt-get install g++-mingw-w64-x86-64); skipped"
  exit 0
fi

FLAGS="-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Werror -I src"
status=0
for f in src/platform/Win32SerialDevice.cpp src/rds/SerialPort.cpp src/rds/CaptureReplay.cpp \
         src/rds/CaptureFormat.cpp src/rds/PosixSerialDevice.cpp src/tuner/*.cpp; do
  if ! "$CXX" $FLAGS "$f"; then
    echo "check-win32: $f does not compile for Windows"
    status=1
  fi
done
[ $status -eq 0 ] && echo "check-win32: OK ($CXX)"
exit $status
