# The portable host: the element code built for Linux, 32-bit like the game
# (so that the game's records keep their layouts), without the game. The
# game's routines are the recorders of the game double, reached through the
# handler of each address; the game's range is an image mapped at its own
# addresses. Included by Native.cmake when QUILLON_PORTABLE_HOST is on: by
# the `portable` preset (the element tests under AddressSanitizer and
# UndefinedBehaviorSanitizer) and by the `fuzz` preset (the element fuzz
# targets). Needs clang: the plug-in's data is kept in sections of its own
# (testbed/portable_plugin_sections.h).

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the portable host is built with clang (CMAKE_CXX_COMPILER=clang++)")
endif()
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "the portable host is 32-bit: configure with -m32 in CMAKE_C_FLAGS and CMAKE_CXX_FLAGS")
endif()

# Everything under the sanitizers: `portable_flags` for what the programs
# compile, `portable_link_flags` for the programs; in the fuzz targets the
# plug-in's code alone guides the fuzzer (`plugin_flags`).
if(QUILLON_FUZZ)
  set(portable_flags -fsanitize=address,undefined -fno-sanitize-recover=all -g -O2)
  set(plugin_flags -fsanitize=fuzzer-no-link)
  set(portable_link_flags -fsanitize=fuzzer,address,undefined)
else()
  set(portable_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  set(plugin_flags)
  set(portable_link_flags -fsanitize=address,undefined)
endif()
list(APPEND portable_flags -msse2 -mfpmath=sse)

# The host runtime: the handlers of the game's routines, the plug-in's
# routines by address, the system services.
add_library(quillon_host_portable STATIC src/host/portable_calls.cpp)
target_include_directories(quillon_host_portable PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(quillon_host_portable PUBLIC QUILLON_PORTABLE_HOST=1)
target_compile_options(quillon_host_portable PRIVATE ${QUILLON_WARNINGS} ${portable_flags})

# The plug-in: the element code as it is built for the game, with the
# portable side of its primitives.
add_library(quillon_plugin_portable OBJECT ${QUILLON_ELEMENT_SOURCES} ${QUILLON_PORTABLE_HOST_SOURCES})
target_link_libraries(quillon_plugin_portable PUBLIC quillon_host_portable)
target_compile_definitions(quillon_plugin_portable PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
target_compile_options(quillon_plugin_portable PRIVATE ${QUILLON_WARNINGS} ${portable_flags} ${plugin_flags}
                       -include ${PROJECT_SOURCE_DIR}/testbed/portable_plugin_sections.h)

# The game double without GoogleTest: for the tests and the fuzz targets.
add_library(testbed_portable OBJECT ${GAME_DOUBLE_PORTABLE_SOURCES})
target_include_directories(testbed_portable PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
                           ${PROJECT_SOURCE_DIR}/tools/txd)
target_link_libraries(testbed_portable PUBLIC quillon_host_portable)
target_compile_options(testbed_portable PRIVATE ${QUILLON_WARNINGS} ${portable_flags})

# A program of the portable host: the double and the plug-in linked in.
function(quillon_portable_program target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:testbed_portable> $<TARGET_OBJECTS:quillon_plugin_portable>)
  target_link_libraries(${target} PRIVATE quillon_host_portable)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_SOURCE_DIR}/tools/txd)
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS} ${portable_flags})
  target_link_options(${target} PRIVATE ${portable_link_flags})
endfunction()

if(QUILLON_FUZZ)
  # One target per group of drawing code, each a whole frame of the group
  # against a game state the input chooses.
  foreach(target hud_fuzz menu_fuzz loading_fuzz)
    add_executable(${target} fuzz/${target}.cpp fuzz/fuzz_game.cpp)
    quillon_portable_program(${target})
  endforeach()
  return()
endif()

# ---- The element tests on the portable host -----------------------------------------

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(gtest_target gtest gtest_main)
  target_compile_options(${gtest_target} PRIVATE ${portable_flags})
endforeach()

enable_testing()
set(QUILLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where `make` puts the plug-in files")

# The same test files as the Windows programs (cmake/Windows.cmake); the
# tests of the binary contracts are the Windows double's alone.
function(quillon_portable_test target)
  add_executable(${target} ${ARGN} testbed/fixture.cpp)
  quillon_portable_program(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE QUILLON_DIST_DIR="${QUILLON_DIST_DIR}"
                             QUILLON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  add_test(NAME portable.${target} COMMAND ${target})
  set_tests_properties(portable.${target} PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

quillon_portable_test(panel_radar_tests
  tests/hud/player_panel_test.cpp
  tests/hud/radar_test.cpp
  tests/hud/stats_box_radar_test.cpp
)
quillon_portable_test(colours_bars_stats_tests
  tests/hud/hud_colours_test.cpp
  tests/hud/progress_bars_test.cpp
  tests/hud/stats_box_test.cpp
)
quillon_portable_test(text_box_timers_tests
  tests/hud/help_text_box_test.cpp
  tests/hud/mission_timers_test.cpp
)
quillon_portable_test(menus_captions_tests
  tests/hud/captions_test.cpp
  tests/hud/script_menu_test.cpp
)
quillon_portable_test(menu_tests
  tests/frontend/menu_actions_test.cpp
  tests/frontend/menu_table_test.cpp
)
quillon_portable_test(menu_drawing_tests
  tests/frontend/menu_frame_test.cpp
  tests/frontend/menu_pages_test.cpp
  tests/frontend/menu_slider_test.cpp
)
quillon_portable_test(textures_loading_screens_tests
  tests/frontend/loading_screens_test.cpp
  tests/textures/sprites_test.cpp
  tests/textures/texture_double_test.cpp
)
quillon_portable_test(legend_background_tests
  tests/frontend/map_legend_test.cpp
  tests/frontend/menu_background_test.cpp
)
quillon_portable_test(reload_notice_tests tests/hud/reload_notice_test.cpp)
# Start-up, the settings and their reload, the texture cache, bad input.
quillon_portable_test(core_behaviour_tests
  tests/core/bad_input_test.cpp
  tests/core/reload_test.cpp
  tests/core/settings_test.cpp
  tests/core/startup_test.cpp
  tests/core/texture_dictionary_test.cpp
  tests/core/units_test.cpp
)
