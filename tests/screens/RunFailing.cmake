# Runs a script that must fail in a window just as it fails headless: exit 1 with
# "<script>:<line>: <reason>" on stderr, from the script's leading "#? LINE: REASON" line.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
if(screen_run_skipped)
  return()
endif()
if(NOT first_line MATCHES "^#\\? ([0-9]+): (.*)$")
  message(FATAL_ERROR "${SCRIPT} must start with '#? LINE: REASON'")
endif()
set(expected "${SCRIPT}:${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
set(ENV{ALSOFT_DRIVERS} null)
execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "${SCRIPT}: expected exit 1 in a window, got ${rc}\n${err}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT}: expected on stderr in a window:\n  ${expected}\ngot:\n${err}")
endif()
