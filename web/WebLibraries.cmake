# The libraries of the browser build, as the targets the desktop build finds on the system. Each was
# built for WebAssembly into HOLDFAST_WEB_PREFIX by scripts/web/libraries; GL and OpenAL are
# Emscripten's own, and the few headers the browser's toolchain lacks come from web/include.
if(NOT HOLDFAST_WEB_PREFIX)
  message(FATAL_ERROR "HOLDFAST_WEB_PREFIX must name the folder of the WebAssembly libraries")
endif()
set(web_include ${HOLDFAST_WEB_PREFIX}/include)
set(web_lib ${HOLDFAST_WEB_PREFIX}/lib)

function(holdfast_web_target name)
  cmake_parse_arguments(T "" "" "LIBRARIES;INCLUDES;LINKS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${T_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${T_LIBRARIES};${T_LINKS}"
    INTERFACE_LINK_OPTIONS "${T_OPTIONS}")
endfunction()

holdfast_web_target(glm::glm)
holdfast_web_target(nlohmann_json::nlohmann_json)
holdfast_web_target(CLI11::CLI11)
# The page has one thread: a save that would go to a writer thread is written where it is asked for.
holdfast_web_target(Threads::Threads)
holdfast_web_target(PkgConfig::PUGIXML LIBRARIES ${web_lib}/libpugixml.a)
holdfast_web_target(SQLite::SQLite3 LIBRARIES ${web_lib}/libsqlite3.a)
holdfast_web_target(OpenSSL::Crypto LIBRARIES ${web_lib}/libcrypto.a)
holdfast_web_target(ZLIB::ZLIB LIBRARIES ${web_lib}/libz.a)
holdfast_web_target(PNG::PNG LIBRARIES ${web_lib}/libpng16.a LINKS ZLIB::ZLIB)
holdfast_web_target(SDL2::SDL2 LIBRARIES ${web_lib}/libSDL2.a INCLUDES ${web_include}/SDL2)
holdfast_web_target(Freetype::Freetype LIBRARIES ${web_lib}/libfreetype.a INCLUDES ${web_include}/freetype2)
holdfast_web_target(SDL2_ttf::SDL2_ttf LIBRARIES ${web_lib}/libSDL2_ttf.a LINKS Freetype::Freetype SDL2::SDL2)
holdfast_web_target(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/web/include
  OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
holdfast_web_target(PkgConfig::OPENAL OPTIONS -lopenal)

# The engine catches a programming fault around every callback and goes on: the browser build keeps
# C++ exceptions, which Emscripten leaves out unless asked.
add_compile_options(-fexceptions)
# Its C++ library keeps coroutines in std::experimental (web/include/coroutine names them in std),
# which the compiler warns will change with its next version.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
