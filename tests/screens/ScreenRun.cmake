# Shared by the screen, moment, tour and recording runs: a fresh work folder, the off-screen driver,
# the probe that skips the test where no off-screen window opens, and the options of the script's
# leading "#! " line.
# A "# after: NAME" line first plays setup/NAME.hf headless on the same data folder (with the same
# options), so that a screen of a returning player does not pay for the first launch in drawn frames.
macro(play_setup)
  file(STRINGS ${SCRIPT} after_line REGEX "^# after: ")
  if(after_line)
    string(REGEX REPLACE "^# after: " "" setup "${after_line}")
    execute_process(
      COMMAND ${HOLDFAST} --headless --data-dir ${WORK}/data
              --script ${CMAKE_CURRENT_LIST_DIR}/setup/${setup}.hf ${extra}
      WORKING_DIRECTORY ${WORK}
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "setup/${setup}.hf failed before ${SCRIPT} (exit ${rc})")
    endif()
  endif()
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(ENV{SDL_VIDEODRIVER} offscreen)
# Several screens draw at once under ctest -j; two rasteriser threads each keep the machine responsive.
set(ENV{LP_NUM_THREADS} 2)

execute_process(COMMAND ${CHECK} probe RESULT_VARIABLE probe OUTPUT_VARIABLE why)
if(probe EQUAL 3)
  message("screens skipped: ${why}")
  set(screen_run_skipped TRUE)
  return()
elseif(NOT probe EQUAL 0)
  message(FATAL_ERROR "the off-screen probe failed (exit ${probe}): ${why}")
endif()
set(screen_run_skipped FALSE)

# The software rasteriser spends most of a frame drawing: a run whose checks read only the pictures
# it keeps (screens, moments, tours) draws only those, while the game still runs every frame at the
# same fixed step. The recording and the whole-game scripts still draw every frame.
set(only_shots --draw-only-shots)

file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra "")
if(first_line MATCHES "^#! (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
