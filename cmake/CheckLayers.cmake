# Fails when a source includes across the layers of src/.
#
# The core folders form a stack: each may include only itself and the
# folders before it in `stack`. Their gui/ sub-folders are windows, not core,
# and are left to the next rule.
#
# A window in a gui/ sub-folder reaches the application shell only through
# narrow interfaces, never through the shell's own headers. The includes that
# predate this rule are listed in `shell_allowance`; the list may only
# shrink: a new include fails, and so does an entry whose include is gone
# (remove the entry then).
cmake_minimum_required(VERSION 3.25)
set(stack common geo rds tuner sources stations config logbook map)
set(shell_headers ui/FarloApp.h ui/FarloView.h ui/MainFrame.h ui/FarloDoc.h)
set(shell_allowance
  "config/gui/SetupCommands.cpp ui/FarloApp.h"
  "config/gui/SetupCommands.cpp ui/FarloDoc.h"
  "config/gui/SetupCommands.cpp ui/FarloView.h"
  "config/gui/SetupCommands.cpp ui/MainFrame.h"
  "logbook/gui/LogbookCommands.cpp ui/FarloApp.h"
  "logbook/gui/LogbookCommands.cpp ui/FarloDoc.h"
  "logbook/gui/LogbookCommands.cpp ui/FarloView.h"
  "logbook/gui/LogbookCommands.cpp ui/MainFrame.h"
  "logbook/gui/ScreenDumpArchiveDlg.cpp ui/FarloApp.h"
  "logbook/gui/StationLogDlg.cpp ui/FarloApp.h"
  "logbook/gui/StationLogDlg.cpp ui/FarloDoc.h"
  "map/gui/MapCommands.cpp ui/FarloApp.h"
  "map/gui/MapCommands.cpp ui/FarloDoc.h"
  "map/gui/MapCommands.cpp ui/FarloView.h"
  "map/gui/MapCommands.cpp ui/MainFrame.h"
  "stations/gui/StationCommands.cpp ui/FarloApp.h"
  "stations/gui/StationCommands.cpp ui/FarloDoc.h"
  "stations/gui/StationCommands.cpp ui/FarloView.h"
  "stations/gui/StationCommands.cpp ui/MainFrame.h")

set(include_regex "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
set(offenders "")
set(seen_allowed "")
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
          if("${rel} ${header}" IN_LIST shell_allowance)
            list(APPEND seen_allowed "${rel} ${header}")
          else()
            list(APPEND offenders "${rel}: a window includes the application shell's ${header}")
          endif()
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

foreach(entry ${shell_allowance})
  if(NOT entry IN_LIST seen_allowed)
    list(APPEND offenders "${entry}: this include is gone: remove it from shell_allowance in cmake/CheckLayers.cmake")
  endif()
endforeach()

if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Includes that break the layers (see \"Layers\" in docs/ARCHITECTURE.md):\n${text}")
endif()
list(LENGTH shell_allowance remaining)
message(STATUS "Every include keeps to the layers (${remaining} window includes of the shell remain allowed)")
