# Plays one tour script in a window: it walks through several screens of one world and keeps each
# one's frame and snapshot as the pair "shot tour/NAME.png" / "dump tour/NAME.json". Every text on
# every screen kept must stand out from what lies behind it; the frames go to screenshots/ as
# tour_WORLD_NAME.png. A "# dimmed: NAME ..." line leaves texts out of the contrast check, as for a
# single screen.
include(${CMAKE_CURRENT_LIST_DIR}/ScreenRun.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/FaultFree.cmake)
if(screen_run_skipped)
  return()
endif()
set(ENV{ALSOFT_DRIVERS} null)

file(STRINGS ${SCRIPT} dimmed_line REGEX "^# dimmed: ")
string(REGEX REPLACE "^# dimmed: " "" dimmed "${dimmed_line}")
separate_arguments(dimmed UNIX_COMMAND "${dimmed}")

play_setup()
file(MAKE_DIRECTORY ${WORK}/tour)
execute_process(
  COMMAND ${HOLDFAST} --data-dir ${WORK}/data --script ${SCRIPT} --events ${WORK}/events.jsonl ${only_shots} ${extra}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed in a window (exit ${rc})")
endif()
require_no_fault(${WORK}/events.jsonl ${SCRIPT})

get_filename_component(world ${SCRIPT} NAME_WE)
file(GLOB shots ${WORK}/tour/*.png)
if(NOT shots)
  message(FATAL_ERROR "${SCRIPT} kept no screen in tour/")
endif()
file(MAKE_DIRECTORY ${SCREENSHOTS})
set(failed "")
foreach(shot IN LISTS shots)
  get_filename_component(name ${shot} NAME_WE)
  file(COPY_FILE ${shot} ${SCREENSHOTS}/tour_${world}_${name}.png)
  if(NOT EXISTS ${WORK}/tour/${name}.json)
    message(FATAL_ERROR "tour/${name}.png of ${SCRIPT} has no snapshot tour/${name}.json")
  endif()
  execute_process(COMMAND ${CHECK} picture ${shot} ${WORK}/tour/${name}.json RESULT_VARIABLE picture_rc)
  execute_process(COMMAND ${CHECK} contrast ${shot} ${WORK}/tour/${name}.json ${dimmed}
                  RESULT_VARIABLE contrast_rc)
  if(NOT picture_rc EQUAL 0 OR NOT contrast_rc EQUAL 0)
    list(APPEND failed ${name})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "in ${world}, these screens do not show plainly what they should: ${failed}")
endif()
