# Cross-compiles Farlo for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64), posix thread model: std::thread and std::mutex
# need it, the win32 model of the same package has neither.
#
#   cmake -S . -B build/win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DFARLO_BUILD_GUI=OFF
#
# Programs are linked statically, so they run under Wine (or on Windows)
# without the compiler's runtime DLLs next to them. GoogleTest is built from
# the sources Debian ships in /usr/src/googletest with this same compiler
# (see tests/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FARLO_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${FARLO_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${FARLO_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${FARLO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FARLO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs found by gtest_discover_tests and run by ctest go through Wine.
find_program(FARLO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT FARLO_WINE)
  find_program(FARLO_WINE NAMES wine64 wine)
endif()
if(FARLO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FARLO_WINE})
endif()
