# Plays one screen script in a window and checks the picture it leaves. The script ends with
# "dump snapshot.json"; its "# shows: NAME ..." line names the interface objects that must be seen.
# A "# after: NAME" line first plays setup/NAME.hf headless on the same data folder (with the same
# options), so that a screen of a returning player does not pay for the first launch in drawn frames.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/FaultFree.cmake)
if(screen_run_skipped)
  return()
endif()
# No sound card is needed: the mixer runs on its silent output.
set(ENV{ALSOFT_DRIVERS} null)

file(STRINGS ${SCRIPT} shows_line REGEX "^# shows: ")
string(REGEX REPLACE "^# shows: " "" shows "${shows_line}")
separate_arguments(shows UNIX_COMMAND "${shows}")

file(STRINGS ${SCRIPT} dimmed_line REGEX "^# dimmed: ")
string(REGEX REPLACE "^# dimmed: " "" dimmed "${dimmed_line}")
separate_arguments(dimmed UNIX_COMMAND "${dimmed}")

play_setup()

get_filename_component(folder ${PICTURE} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(REMOVE ${PICTURE})
execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT} --screenshot ${PICTURE}
          --events ${WORK}/events.jsonl ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed in a window (exit ${rc})")
endif()
require_no_fault(${WORK}/events.jsonl ${SCRIPT})
execute_process(COMMAND ${CHECK} picture ${PICTURE} ${WORK}/snapshot.json ${shows} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the picture ${PICTURE} does not show what ${SCRIPT} says it should")
endif()
execute_process(COMMAND ${CHECK} contrast ${PICTURE} ${WORK}/snapshot.json ${dimmed} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a text in ${PICTURE} does not stand out from what lies behind it")
endif()
file(STRINGS ${SCRIPT} lit_line REGEX "^# lit: ")
if(lit_line)
  string(REGEX REPLACE "^# lit: " "" lit "${lit_line}")
  execute_process(COMMAND ${CHECK} lit ${PICTURE} ${lit} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PICTURE} is too dark to read")
  endif()
endif()
file(STRINGS ${SCRIPT} apart_line REGEX "^# apart: ")
if(apart_line)
  string(REGEX REPLACE "^# apart: " "" apart "${apart_line}")
  separate_arguments(apart UNIX_COMMAND "${apart}")
  execute_process(COMMAND ${CHECK} apart ${WORK}/snapshot.json ${apart} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "in ${PICTURE}, things that should stand side by side overlap")
  endif()
endif()
file(STRINGS ${SCRIPT} blade_line REGEX "^# blade: ")
if(blade_line)
  string(REGEX REPLACE "^# blade: " "" blade_shot "${blade_line}")
  execute_process(COMMAND ${CHECK} blade ${WORK}/${blade_shot}.png ${WORK}/${blade_shot}.json ${PICTURE}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the sickle in ${WORK}/${blade_shot}.png does not read as a blade")
  endif()
endif()
