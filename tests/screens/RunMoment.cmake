# Plays one moment script in a window (the frames and snapshots it keeps land in strip/ of its work
# folder), then checks the strip shows the moment.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
if(screen_run_skipped)
  return()
endif()
set(ENV{ALSOFT_DRIVERS} null)

play_setup()

file(MAKE_DIRECTORY ${WORK}/strip)
execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT} --events ${WORK}/events.jsonl ${only_shots} ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed in a window (exit ${rc})")
endif()
# "# moment: shield" checks a shield breaking; the end of a run otherwise.
file(STRINGS ${SCRIPT} kind_line REGEX "^# moment: ")
string(REGEX REPLACE "^# moment: " "" kind "${kind_line}")
if(kind STREQUAL "")
  set(kind hit)
endif()
execute_process(COMMAND ${CHECK} moment ${WORK}/strip ${kind} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the frames in ${WORK}/strip do not show the moment ${SCRIPT} plays")
endif()
