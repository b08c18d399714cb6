# Runs a whole-game script from tests/e2e in a window: it must hold there just as headless, since a
# window's script counts the same fixed steps of game time on the same virtual device clock.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/FaultFree.cmake)
if(screen_run_skipped)
  return()
endif()
set(ENV{ALSOFT_DRIVERS} null)
execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT} --events ${WORK}/events.jsonl ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} holds headless but failed in a window (exit ${rc})")
endif()
require_no_fault(${WORK}/events.jsonl ${SCRIPT})
