# cmake -DPROGRAM=path/to/program -P CheckNoQtLinked.cmake
# Fails when the program loads a Qt library, directly or through another
# library: farlo-cli starts many times in scripts, and Qt would cost every
# start its loading time and memory.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "${PROGRAM}: no such program")
endif()
find_program(LDD ldd)
if(NOT LDD)
  message(FATAL_ERROR "ldd not found")
endif()
execute_process(COMMAND ${LDD} ${PROGRAM} OUTPUT_VARIABLE libraries ERROR_VARIABLE problem RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${problem}")
endif()
string(REGEX MATCHALL "[^ \t\n]*Qt[0-9]*[A-Za-z]*\\.so[^ \t\n]*" qt "${libraries}")
if(qt)
  list(REMOVE_DUPLICATES qt)
  string(REPLACE ";" ", " qt "${qt}")
  message(FATAL_ERROR "${PROGRAM} links Qt: ${qt}")
endif()
message(STATUS "${PROGRAM} links no Qt")
