# Fails when a source includes across the layers of src/.
#
# The core folders form a stack: each may include only itself and the
# folders before it in `stack`. Their gui/ sub-folders are windows, not core,
# and are left to the next rule.
#
# A window in a gui/ sub-folder reaches the application shell only through
# the main-window host and its context (ui/MainWindowHost.h), never through
# the shell's own headers.
cmake_minimum_required(VERSION 3.25)
set(stack common geo rds tuner sources stations config logbook map)
set(shell_headers ui/FarloApp.h ui/FarloView.h ui/MainFrame.h ui/FarloDoc.h)

set(include_regex "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
set(offenders "")
set(allowed_below "")
foreach(dir ${stack})
  list(APPEND allowed_below ${dir})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.hpp ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.inc)
  list(SORT files)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    file(STRINGS ${f} lines REGEX "${include_regex}")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()
      endif()
      if(rel MATCHES "/gui/")
        if(header IN_LIST shell_headers)
          list(APPEND offenders "${rel}: a window includes the application shell's ${header}")
        endif()
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" target "${header}")
      if(NOT target IN_LIST allowed_below)
        list(JOIN allowed_below ", " may)
        list(APPEND offenders "${rel}: includes ${header}, but ${dir} may include only ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Includes that break the layers (see \"Layers\" in docs/ARCHITECTURE.md):\n${text}")
endif()
message(STATUS "Every include keeps to the layers")
