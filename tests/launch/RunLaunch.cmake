cmake_minimum_required(VERSION 3.20)
# Starts the game once as a player or a device might, and checks how it ends within a minute: exit
# code, a text on stderr, at most so many bytes of stderr, and a file that must not have been written. The game runs
# in WORK with the variables in UNSET removed from its environment and SET (NAME=VALUE) added.
# SETUP, when given, is one command run in WORK first (it may place files in the data folder).
# ARGS, UNSET, SET, PREFIX and SETUP are lists joined by "|".
foreach(list ARGS UNSET SET PREFIX SETUP)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(environment "")
foreach(name IN LISTS UNSET)
  list(APPEND environment --unset=${name})
endforeach()
list(APPEND environment ${SET})
if(SETUP)
  string(REPLACE "%WORK%" "${WORK}" setup "${SETUP}")
  execute_process(COMMAND ${setup} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE setup_rc)
  if(NOT setup_rc EQUAL 0)
    message(FATAL_ERROR "setup failed (${setup_rc}): ${setup}")
  endif()
endif()
string(REPLACE "%WORK%" "${WORK}" arguments "${ARGS}")
string(REPLACE "%WORK%" "${WORK}" prefix "${PREFIX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${environment} ${prefix} ${HOLDFAST} ${arguments}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
# A run that hangs ends here with rc "Process terminated due to timeout".
if(NOT rc STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "expected exit ${EXPECT_RC}, got ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_STDERR)
  string(FIND "${err}" "${EXPECT_STDERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected on stderr:\n  ${EXPECT_STDERR}\ngot:\n${err}")
  endif()
endif()
if(DEFINED MAX_STDERR)
  string(LENGTH "${err}" length)
  if(length GREATER MAX_STDERR)
    message(FATAL_ERROR "stderr holds ${length} bytes, more than ${MAX_STDERR}")
  endif()
endif()
if(DEFINED NO_FILE)
  string(REPLACE "%WORK%" "${WORK}" unwanted "${NO_FILE}")
  if(EXISTS ${unwanted})
    message(FATAL_ERROR "${unwanted} was written")
  endif()
endif()
