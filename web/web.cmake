# The browser build (under emcmake): the 48-bit program only, compiled to
# WebAssembly with the web host backend. The host's SDL2, libpng and giflib
# are not used: the window files are left out, and the image libraries are
# the ones web/build_libs.sh built into LAYERPLOT_WEB_LIBS.
set(LAYERPLOT_WEB_LIBS "" CACHE PATH "Prefix that holds the browser builds of zlib, libpng and giflib")
if(NOT EXISTS "${LAYERPLOT_WEB_LIBS}/lib/libpng16.a")
  message(FATAL_ERROR "LAYERPLOT_WEB_LIBS must name the prefix web/build_libs.sh fills")
endif()

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/src/platform/(host_sdl|sdl_library)\\.cpp$")
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/src/main\\.cpp$")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/program.cpp PROPERTIES
  COMPILE_DEFINITIONS LAYERPLOT_VERSION="${PROJECT_VERSION}")
# The page's size: the code that evaluates and draws is made fast, the rest
# small (the waits' instrumentation makes every function that can reach one
# bigger by half).
set(WEB_HOT_SOURCES ${WEB_SOURCES})
list(FILTER WEB_HOT_SOURCES INCLUDE REGEX
  ".*/src/(expr/evaluator|layers/|platform/real48|platform/math_fault|platform/graphics|platform/framebuffer|render/).*")
set(WEB_COLD_SOURCES ${WEB_SOURCES})
list(REMOVE_ITEM WEB_COLD_SOURCES ${WEB_HOT_SOURCES})
set_source_files_properties(${WEB_HOT_SOURCES} PROPERTIES COMPILE_OPTIONS -O3)
set_source_files_properties(${WEB_COLD_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)

# Error recovery catches exceptions; the browser has no rounding modes or
# fault flags to keep.
set(WEB_FLAGS -fexceptions)
add_compile_options(-Wno-unsupported-floating-point-opt)

add_library(webcore48 STATIC ${WEB_SOURCES})
target_include_directories(webcore48 PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The key codes of the SDL headers the compiler ships, and cairo's types from
# the host's headers; neither library is linked (the browser has no cairo:
# pictures in PDF and at other sizes are not made there).
find_path(WEB_CAIRO_HEADERS cairo.h PATHS /usr/include /usr/local/include PATH_SUFFIXES cairo
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# toml++ is header-only and the same for every target; only its own folder of
# the host's headers is put on the path (never the host's C library).
find_path(WEB_TOMLPP_HOST toml++/toml.h PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WEB_TOMLPP_DIR ${CMAKE_BINARY_DIR}/tomlplusplus)
file(MAKE_DIRECTORY ${WEB_TOMLPP_DIR})
file(CREATE_LINK ${WEB_TOMLPP_HOST}/toml++ ${WEB_TOMLPP_DIR}/toml++ SYMBOLIC)
target_include_directories(webcore48 SYSTEM PRIVATE ${EMSCRIPTEN_ROOT_PATH}/system/include/SDL
  ${LAYERPLOT_WEB_LIBS}/include ${WEB_CAIRO_HEADERS} ${WEB_TOMLPP_DIR})
target_compile_definitions(webcore48 PUBLIC LAYERPLOT_REAL48=1)
target_compile_options(webcore48 PUBLIC ${WEB_FLAGS})
target_link_libraries(webcore48 PUBLIC ${LAYERPLOT_WEB_LIBS}/lib/libpng16.a ${LAYERPLOT_WEB_LIBS}/lib/libgif.a
  ${LAYERPLOT_WEB_LIBS}/lib/libz.a)
target_link_options(webcore48 PUBLIC ${WEB_FLAGS} -Os -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)

# The program: its waits hand the browser back its thread (asyncify); the
# page runs main once it has laid out the folder.
set(ASYNC_FLAGS -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576)
add_executable(layerplot ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(layerplot PRIVATE webcore48)
# The libraries of others (the C++ library's templates among them) never
# wait: their functions are left as they are. None of their calls back into
# this program's code reaches a wait.
target_link_options(layerplot PRIVATE ${ASYNC_FLAGS} "-sASYNCIFY_REMOVE=['std::*','toml::*','png_*','deflate*']"
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,ENV)
set_target_properties(layerplot PROPERTIES SUFFIX ".js")

# The surface evaluation timed in the browser beside its native build,
# instrumented for waits as the program is.
add_executable(surface_eval ${CMAKE_SOURCE_DIR}/web/surface_eval.cpp)
target_link_libraries(surface_eval PRIVATE webcore48)
target_link_options(surface_eval PRIVATE ${ASYNC_FLAGS})
set_target_properties(surface_eval PROPERTIES SUFFIX ".js")
