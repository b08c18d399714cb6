# Runs a script that must fail: exit 1 with "<script>:<line>: <reason>" on stderr. The line and
# reason come from the script's leading "#? LINE: REASON" line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^#\\? ([0-9]+): (.*)$")
  message(FATAL_ERROR "${SCRIPT} must start with '#? LINE: REASON'")
endif()
set(expected "${SCRIPT}:${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
execute_process(
  COMMAND ${HOLDFAST} --headless --data-dir ${WORK}/data --script ${SCRIPT} --events ${WORK}/events.jsonl
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "${SCRIPT}: expected exit 1, got ${rc}\n${err}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT}: expected on stderr:\n  ${expected}\ngot:\n${err}")
endif()
