# Keeps the project's own words: sources, tests and docs speak as Farlo's
# developers, never about the documents they were planned from.
set(s "sp")
set(n "n")
set(patterns "${s}ec[.]md" "[Pp]art [0-9][.][0-9]" "[Tt]he ${s}ecification" "[Pp]er ${s}ec" "[Tt]he ${s}ec[^a-z]" "[Tt]he desig${n}([^a-z]|$)")
# Links are not followed, and README.md is no pattern: as a pattern it would
# be searched for in every folder of the tree, build folders included (whose
# Wine folder links to the whole file system).
cmake_policy(SET CMP0009 NEW)
file(GLOB_RECURSE files ${ROOT}/src/* ${ROOT}/tests/* ${ROOT}/bench/* ${ROOT}/docs/* ${ROOT}/scripts/*)
list(APPEND files ${ROOT}/README.md)
set(offenders "")
foreach(f ${files})
  if(f MATCHES "[.](lst[.]txt|png|bmp|ico)$")
    continue()
  endif()
  foreach(p ${patterns})
    file(STRINGS ${f} hits REGEX "${p}")
    if(hits)
      list(APPEND offenders "${f}: ${hits}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Write comments, tests and docs as Farlo's own developer: do not refer to planning documents or their numbered sections. Reword:\n${text}")
endif()
