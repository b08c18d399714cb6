# Runs one automation script on a fresh data folder. Options for the run come from the script's
# leading "#! " line, e.g. "#! --seed 7 --system-language fr". A caught fault in its event log fails it.
include(${CMAKE_CURRENT_LIST_DIR}/FaultFree.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra "")
if(first_line MATCHES "^#! (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${HOLDFAST} --headless --data-dir ${WORK}/data --script ${SCRIPT}
          --events ${WORK}/events.jsonl ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()
require_no_fault(${WORK}/events.jsonl ${SCRIPT})
