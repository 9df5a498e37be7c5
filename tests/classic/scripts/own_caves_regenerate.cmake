# A script for cmake -P, kept in a subfolder so the folder's fragment glob
# does not take it for a fragment.
# Runs make_own_caves into WORK and compares its files with those in TABLES.
#   cmake -DTOOL=... -DTABLES=... -DWORK=... -P own_caves_regenerate.cmake
foreach(v TOOL TABLES WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "own_caves_regenerate: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" "--out=${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_own_caves failed (${rc})")
endif()

set(differ "")
foreach(w 0 1 2 3 4)
  foreach(ext h cpp)
    set(name own_data_w${w}.${ext})
    if(NOT EXISTS "${WORK}/${name}")
      list(APPEND differ "${name} (not written)")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}" "${TABLES}/${name}"
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND differ ${name})
    endif()
  endforeach()
endforeach()
if(differ)
  message(FATAL_ERROR "the committed tables differ from what make_own_caves writes now: ${differ}\n"
                      "run it with --out=classic/scripts and commit the result (kept in ${WORK})")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the committed own cave tables are reproduced byte for byte")
