# Shared by the screen and recording runs: a fresh work folder, the off-screen driver, the probe that
# skips the test where no off-screen window opens, and the options of the script's leading "#! " line.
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

file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra "")
if(first_line MATCHES "^#! (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
