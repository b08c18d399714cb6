# Checks that every include of our own points down the layers: reads the quoted includes of every
# source under src/, tools/demo/ and tests/ and fails, listing them, on includes of a layer the
# includer's layer may not see, and on folders the table below does not know.
#   cmake -DROOT=<checkout> -P tests/layers/CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

# Each layer: the folders (relative to src/, or tools/ for the demo scene) it is made of.
set(layers base engine headless gles openal window automation demo vocabulary game content autoplay app)
set(base_folders base)
set(engine_folders platform/scene platform/anim platform/ui platform/render platform/audio platform/input
  platform/services platform/system platform/automation)
set(headless_folders platform/headless)
set(gles_folders platform/gles)
set(openal_folders platform/openal)
set(window_folders platform/sdl)
set(automation_folders automation)
set(demo_folders demo)
set(vocabulary_folders vocabulary)
set(game_folders gameplay playfield persistence ui audio localisation services)
set(content_folders content)
set(autoplay_folders autoplay)
set(app_folders app)

# Each layer: the layers below it that it may include (besides itself). The base includes nothing of
# ours, the engine nothing of the game, the backends nothing of each other but what the window
# composes, and the automation library knows no game.
set(base_sees "")
set(engine_sees base)
set(headless_sees engine base)
set(gles_sees engine base)
set(openal_sees engine base)
set(window_sees headless gles openal engine base)
set(automation_sees headless engine base)
set(demo_sees engine base)
set(vocabulary_sees base)
set(game_sees vocabulary engine base)
set(content_sees game vocabulary engine base)
set(autoplay_sees game vocabulary headless engine base)
set(app_sees content autoplay automation game vocabulary window gles openal headless engine demo base)

# Tests see what their program links besides: the headless backend they run on, the renderer's test
# scene, and for the game's tests the scene the content builds.
set(tests_see headless demo)
set(tests_vocabulary_see content)
set(tests_game_see content)
set(tests_autoplay_see ${app_sees} app)

# Test folders that mirror no source folder: the layer whose view they take.
set(tests_support_layer content)
set(tests_screens_layer window)
set(tests_soak_layer app)
set(tests_crash_layer game)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<checkout>")
endif()

# The layer of a path relative to src/ (longest folder first wins), or "" when no folder holds it.
function(layer_of path out)
  set(found "")
  set(found_length 0)
  foreach(layer IN LISTS layers)
    foreach(folder IN LISTS ${layer}_folders)
      string(LENGTH "${folder}/" length)
      string(SUBSTRING "${path}" 0 ${length} start)
      if(start STREQUAL "${folder}/" AND length GREATER found_length)
        set(found ${layer})
        set(found_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/demo/*.h
  ${ROOT}/tools/demo/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)
list(SORT sources)
foreach(source IN LISTS sources)
  # Where the source sits: src/<folder>/..., tools/demo/... or tests/<folder>/...
  if(source STREQUAL "src/Main.cpp" OR source STREQUAL "src/Empty.cpp")
    set(layer app)
  elseif(source MATCHES "^src/(.*)$")
    layer_of("${CMAKE_MATCH_1}" layer)
  elseif(source MATCHES "^tools/(demo/.*)$")
    layer_of("${CMAKE_MATCH_1}" layer)
  elseif(source MATCHES "^tests/([^/]+)/")
    set(top ${CMAKE_MATCH_1})
    if(DEFINED tests_${top}_layer)
      set(layer ${tests_${top}_layer})
    else()
      string(REGEX REPLACE "^tests/" "" mirrored "${source}")
      layer_of("${mirrored}" layer)
    endif()
  else()
    continue()
  endif()
  if(layer STREQUAL "")
    list(APPEND problems "${source}: in a folder no layer holds (add it to tests/layers/CheckIncludes.cmake)")
    continue()
  endif()
  set(visible ${layer} ${${layer}_sees})
  if(source MATCHES "^tests/")
    list(APPEND visible ${tests_see} ${tests_${layer}_see})
  endif()
  get_filename_component(source_dir ${ROOT}/${source} DIRECTORY)

  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(EXISTS ${source_dir}/${included})
      continue()  # beside the includer: a helper of its own folder
    endif()
    if(source MATCHES "^tests/" AND EXISTS ${ROOT}/tests/${included})
      continue()  # a test helper; its own includes are checked where it sits
    endif()
    layer_of("${included}" target)
    if(target STREQUAL "")
      list(APPEND problems "${source}: includes \"${included}\", which no layer holds")
    elseif(NOT target IN_LIST visible)
      list(APPEND problems "${source} (${layer}) includes \"${included}\" (${target}), a layer it may not see")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(problems)
  list(LENGTH problems problem_count)
  string(REPLACE ";" "\n  " listing "${problems}")
  message(FATAL_ERROR "${problem_count} includes against the layers:\n  ${listing}")
endif()
message(STATUS "includes of ${count} sources point down the layers")
