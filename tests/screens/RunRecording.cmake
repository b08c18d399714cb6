# Plays one script in a window with everything the game plays recorded into a WAV file (the mixer's
# file output: no sound card needed), then checks the recording holds sound. The script's
# "# records: SECONDS" line gives the shortest recording that can be right.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
if(screen_run_skipped)
  return()
endif()

file(STRINGS ${SCRIPT} records_line REGEX "^# records: ")
string(REGEX REPLACE "^# records: " "" seconds "${records_line}")
if(seconds STREQUAL "")
  message(FATAL_ERROR "${SCRIPT} has no \"# records: SECONDS\" line")
endif()

execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT} --record-audio ${WORK}/played.wav
          --events ${WORK}/events.jsonl ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed in a window (exit ${rc})")
endif()
execute_process(COMMAND ${CHECK} sound ${WORK}/played.wav ${seconds} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recording ${WORK}/played.wav of ${SCRIPT} is not what a run sounds like")
endif()
