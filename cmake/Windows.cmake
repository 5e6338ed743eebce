# The plug-ins (32-bit Windows DLLs named .asi), the game double and the
# integration tests, which load the real plug-in files into the double.

enable_language(ASM)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Single precision as written: SSE arithmetic, no x87 extended intermediates.
set(QUILLON_FLOAT_FLAGS -msse2 -mfpmath=sse)
set(QUILLON_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion)
# The presets that `make test` and CI use turn every warning into an error.
option(QUILLON_WERROR "Treat warnings as errors" OFF)
if(QUILLON_WERROR)
  list(APPEND QUILLON_WARNINGS -Werror)
endif()

# ---- The plug-ins ---------------------------------------------------------------

# Nothing in the plug-ins throws; no exception can cross into the game.
set(PLUGIN_COMPILE_FLAGS ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS}
    -O2 -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables)
# Statically linked runtime: the plug-ins import system DLLs only. No symbol
# is exported.
set(PLUGIN_LINK_FLAGS -static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols)

add_library(patch_primitives STATIC src/core/patch.cpp src/core/patch_windows.cpp)
target_include_directories(patch_primitives PUBLIC src)
target_compile_options(patch_primitives PRIVATE ${PLUGIN_COMPILE_FLAGS})

function(quillon_plugin target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".asi")
  target_include_directories(${target} PRIVATE src)
  target_compile_options(${target} PRIVATE ${PLUGIN_COMPILE_FLAGS})
  target_link_options(${target} PRIVATE ${PLUGIN_LINK_FLAGS})
  target_link_libraries(${target} PRIVATE patch_primitives)
  target_compile_definitions(${target} PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
endfunction()

# The module's own static initialiser (module_windows.cpp) comes first.
quillon_plugin(Quillon
  src/quillon/module_windows.cpp
  src/core/events_windows.cpp
  src/core/file_view.cpp
  src/core/module_folder.cpp
  src/core/log_file_windows.cpp
  src/host/system_windows.cpp
  ${QUILLON_ELEMENT_SOURCES}
)

# The sprint plug-in: independent of Quillon, with its own copy of the patch
# primitives.
quillon_plugin(Endurix
  ${ENDURIX_PORTABLE_SOURCES}
  src/core/file_view.cpp
  src/core/game_version.cpp
  src/core/log.cpp
  src/core/log_file_windows.cpp
  src/core/module_folder.cpp
  src/sprint/endurix.cpp
)

# A small module that applies each patch primitive at known sites, so that
# the primitives are checked byte for byte in the double.
quillon_plugin(patch_probe tests/core/patch_probe.cpp)
# A small module that subscribes to events of its own at test sites, so that
# the event entry is checked with routines of every convention.
quillon_plugin(event_probe tests/core/event_probe.cpp src/core/events.cpp src/core/events_windows.cpp
               src/core/game_version.cpp)

# ---- The game double and the integration tests ------------------------------------

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_library(testbed OBJECT
  ${GAME_DOUBLE_SHARED_SOURCES}
  testbed/fixture.cpp
  testbed/game_double_windows.cpp
  testbed/game_memory.S
  testbed/plugin_loader.cpp
  testbed/session_windows.cpp
  testbed/thunks.S
)
target_include_directories(testbed PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools/txd)
target_link_libraries(testbed PUBLIC GTest::gtest)
target_compile_options(testbed PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS} -O1)

# A test program owns the game's address range: its .gmem section sits at
# 0x401000 and its code after 0xD00000; it is never relocated.
set(GAME_DOUBLE_LINK_FLAGS
  -static
  -Wl,--section-start=.gmem=0x401000
  -Wl,--section-start=.text=0xD01000
  -Wl,--disable-dynamicbase
  -Wl,--image-base=0x400000)

enable_testing()

set(QUILLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where `make` puts the plug-in files")

# The shipped data files, where the tests read them.
configure_file(data/Quillon/quillon.dat ${CMAKE_BINARY_DIR}/bin/shipped/Quillon/quillon.dat COPYONLY)
configure_file(data/Quillon/hudcolor.dat ${CMAKE_BINARY_DIR}/bin/shipped/Quillon/hudcolor.dat COPYONLY)

function(quillon_integration_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE testbed GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS})
  target_link_options(${target} PRIVATE ${GAME_DOUBLE_LINK_FLAGS})
  add_dependencies(${target} Quillon patch_probe event_probe)
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

quillon_integration_test(core_tests
  tests/core/bad_input_test.cpp
  tests/core/event_test.cpp
  tests/core/game_boundary_test.cpp
  tests/core/game_double_test.cpp
  tests/core/module_test.cpp
  tests/core/patch_test.cpp
  tests/core/plugin_folder_test.cpp
  tests/core/settings_test.cpp
  tests/core/shipped_textures_test.cpp
  tests/core/startup_test.cpp
  tests/core/texture_dictionary_test.cpp
  tests/core/units_test.cpp
)
# The shipped texture dictionaries, which `make` paints into the install layout;
# the game boundary's headers, which a test reads; the shipped settings file.
target_compile_definitions(core_tests PRIVATE QUILLON_DIST_DIR="${QUILLON_DIST_DIR}"
                           QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QUILLON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The plug-ins' logs and the reload, which the log tests hold against the
# settings checker's own engine.
quillon_integration_test(reload_log_tests
  tests/core/log_test.cpp
  tests/core/reload_test.cpp
  tests/hud/reload_notice_test.cpp
  ${QUILLON_PORTABLE_SOURCES}
  ${QUILLON_CHECK_SOURCES}
)
target_compile_definitions(reload_log_tests PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")

quillon_integration_test(panel_radar_tests
  tests/hud/player_panel_test.cpp
  tests/hud/radar_test.cpp
  tests/hud/stats_box_radar_test.cpp
)

quillon_integration_test(colours_bars_stats_tests
  tests/hud/hud_colours_test.cpp
  tests/hud/progress_bars_test.cpp
  tests/hud/stats_box_test.cpp
)
# The shipped files, which the tests read.
target_compile_definitions(colours_bars_stats_tests PRIVATE QUILLON_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

quillon_integration_test(sprint_tests tests/sprint/sprint_test.cpp)
add_dependencies(sprint_tests Endurix)
target_compile_definitions(sprint_tests PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
# The shipped ini file, beside the test program, for the tests that read it.
configure_file(data/Endurix.ini ${CMAKE_BINARY_DIR}/bin/Endurix.ini COPYONLY)

# The settings-reading benchmark (`make bench`); bench/stepping.cpp counts a
# call's instructions and allocations by single-stepping it in the double.
add_executable(settings_bench bench/settings_bench.cpp bench/stepping.cpp)
target_link_libraries(settings_bench PRIVATE testbed)
target_compile_options(settings_bench PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS} -O2)
target_link_options(settings_bench PRIVATE ${GAME_DOUBLE_LINK_FLAGS})
add_dependencies(settings_bench Quillon)

quillon_integration_test(text_box_timers_tests
  tests/hud/help_text_box_test.cpp
  tests/hud/mission_timers_test.cpp
)

quillon_integration_test(menus_captions_tests
  tests/hud/captions_test.cpp
  tests/hud/script_menu_test.cpp
)

# ---- Tools for modders ------------------------------------------------------------

# The shipped text files get Windows line ends on their way into dist/.
set(CRLF_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake)

# The settings checker, a console program built from the plug-ins' own readers.
add_executable(quillon-check
  ${QUILLON_PORTABLE_SOURCES}
  ${QUILLON_CHECK_SOURCES}
  tools/quillon-check/main.cpp
)
target_include_directories(quillon-check PRIVATE src tools/quillon-check)
target_compile_options(quillon-check PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS} -O2)
target_link_options(quillon-check PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(quillon-check PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
# The Windows program reads a clean file and a faulty one under Wine.
add_test(NAME quillon_check_exe.shipped COMMAND quillon-check ${PROJECT_SOURCE_DIR}/data/Quillon/quillon.dat)
set_tests_properties(quillon_check_exe.shipped PROPERTIES PASS_REGULAR_EXPRESSION "quillon.dat: no problems found")
add_test(NAME quillon_check_exe.warnings
         COMMAND quillon-check --kind settings ${PROJECT_SOURCE_DIR}/tests/tools/faulty-settings.txt)
set_tests_properties(quillon_check_exe.warnings PROPERTIES PASS_REGULAR_EXPRESSION
  "faulty-settings.txt:2: warning: 'off' reads as on.*RELOAD_SETTINGS = 82 \\(the R key\\)  \\(line 3\\)")

# The HUD preview: the real Quillon.asi in the game double, its frame painted
# into a PNG. A Windows program that owns the game's address range like the
# test programs; it draws with Debian's stb headers and ships a free font.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "The stb single-file libraries (libstb-dev)")
set(PREVIEW_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The preview's stand-in font")
set(PREVIEW_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The font's licence")
# Without the headers or the font (an MSYS2 shell, say) the preview is left out.
set(QUILLON_PREVIEW OFF)
set(PREVIEW_DIST_COMMANDS)
if(EXISTS ${STB_INCLUDE_DIR}/stb_truetype.h AND EXISTS ${STB_INCLUDE_DIR}/stb_image_write.h AND EXISTS ${PREVIEW_FONT})
  set(QUILLON_PREVIEW ON)
  add_library(preview_renderer STATIC ${PREVIEW_RENDERER_SOURCES})
  target_include_directories(preview_renderer PUBLIC ${PREVIEW_RENDERER_INCLUDES})
  target_include_directories(preview_renderer SYSTEM PRIVATE ${STB_INCLUDE_DIR})
  target_compile_options(preview_renderer PRIVATE ${QUILLON_FLOAT_FLAGS} -O2 $<$<COMPILE_LANGUAGE:CXX>:${QUILLON_WARNINGS}>)
  set_source_files_properties(tools/quillon-preview/stb_libraries.c PROPERTIES COMPILE_OPTIONS -w)
  # The scenes read the settings with the plug-in's reader; the program
  # warns with the checker's engine.
  # An object library like the double: the double's game areas register
  # themselves and must all be linked.
  add_library(preview_scenes OBJECT tools/quillon-preview/hud_scene.cpp ${QUILLON_PORTABLE_SOURCES})
  target_include_directories(preview_scenes PUBLIC tools/quillon-preview src)
  target_link_libraries(preview_scenes PUBLIC preview_renderer testbed)
  target_compile_options(preview_scenes PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS})
  add_executable(quillon-preview tools/quillon-preview/main.cpp ${QUILLON_CHECK_SOURCES})
  # own_console.h: a program dropped a file on keeps its window open.
  target_include_directories(quillon-preview PRIVATE tools/quillon-check)
  target_link_libraries(quillon-preview PRIVATE preview_scenes testbed)
  target_compile_options(quillon-preview PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS})
  target_compile_definitions(quillon-preview PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
  target_link_options(quillon-preview PRIVATE ${GAME_DOUBLE_LINK_FLAGS})
  add_dependencies(quillon-preview Quillon)
  configure_file(${PREVIEW_FONT} ${CMAKE_BINARY_DIR}/bin/DejaVuSans.ttf COPYONLY)
  set(PREVIEW_DIST_COMMANDS
    COMMAND ${CMAKE_STRIP} --strip-all -o ${QUILLON_DIST_DIR}/tools/quillon-preview.exe $<TARGET_FILE:quillon-preview>
    COMMAND ${CMAKE_COMMAND} -E copy ${PREVIEW_FONT} ${QUILLON_DIST_DIR}/tools/DejaVuSans.ttf)
  if(EXISTS ${PREVIEW_FONT_LICENSE})
    list(APPEND PREVIEW_DIST_COMMANDS
         COMMAND ${CMAKE_COMMAND} -DIN=${PREVIEW_FONT_LICENSE} -DOUT=${QUILLON_DIST_DIR}/tools/DejaVuSans-LICENSE.txt -P ${CRLF_SCRIPT})
  endif()
else()
  message(STATUS "No stb headers (STB_INCLUDE_DIR) or font (PREVIEW_FONT): the HUD preview is not built")
endif()

# ---- The install layout a player copies into the game folder -----------------------

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_DIR}/Quillon
  COMMAND ${CMAKE_STRIP} --strip-all -o ${QUILLON_DIST_DIR}/Quillon.asi $<TARGET_FILE:Quillon>
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/Quillon/quillon.dat -DOUT=${QUILLON_DIST_DIR}/Quillon/quillon.dat -P ${CRLF_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/Quillon/hudcolor.dat -DOUT=${QUILLON_DIST_DIR}/Quillon/hudcolor.dat -P ${CRLF_SCRIPT}
  COMMAND ${CMAKE_STRIP} --strip-all -o ${QUILLON_DIST_DIR}/Endurix.asi $<TARGET_FILE:Endurix>
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/Endurix.ini -DOUT=${QUILLON_DIST_DIR}/Endurix.ini -P ${CRLF_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_DIR}/tools
  COMMAND ${CMAKE_STRIP} --strip-all -o ${QUILLON_DIST_DIR}/tools/quillon-check.exe $<TARGET_FILE:quillon-check>
  ${PREVIEW_DIST_COMMANDS}
  DEPENDS Quillon Endurix quillon-check ${PROJECT_SOURCE_DIR}/data/Quillon/quillon.dat ${PROJECT_SOURCE_DIR}/data/Quillon/hudcolor.dat
          ${PROJECT_SOURCE_DIR}/data/Endurix.ini
  COMMENT "Install layout in ${QUILLON_DIST_DIR}"
  VERBATIM)

# The HUD preview: its frame in the double, and the Windows program itself,
# which paints a small picture of the defaults.
if(QUILLON_PREVIEW)
  add_dependencies(dist quillon-preview)
  quillon_integration_test(preview_tests tests/tools/preview_frame_test.cpp tests/tools/text_table_test.cpp)
  target_link_libraries(preview_tests PRIVATE preview_scenes)
  add_dependencies(preview_tests quillon-preview)
  target_compile_definitions(preview_tests PRIVATE QUILLON_DIST_DIR="${QUILLON_DIST_DIR}")
  add_test(NAME quillon_preview_exe COMMAND quillon-preview --size 320x200 --out preview-test.png
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(quillon_preview_exe PROPERTIES PASS_REGULAR_EXPRESSION "^preview-test.png")
endif()

quillon_integration_test(menu_tests
  tests/frontend/menu_actions_test.cpp
  tests/frontend/menu_table_test.cpp
)

quillon_integration_test(menu_drawing_tests
  tests/frontend/menu_drawing_install_test.cpp
  tests/frontend/menu_frame_test.cpp
  tests/frontend/menu_pages_test.cpp
  tests/frontend/menu_slider_test.cpp
)

quillon_integration_test(textures_loading_screens_tests
  tests/frontend/loading_screens_test.cpp
  tests/textures/sprites_test.cpp
  tests/textures/texture_double_test.cpp
)
# The shipped texture dictionaries, which `make` paints into the install layout.
target_compile_definitions(textures_loading_screens_tests PRIVATE QUILLON_DIST_DIR="${QUILLON_DIST_DIR}")

quillon_integration_test(legend_background_tests
  tests/frontend/map_legend_test.cpp
  tests/frontend/menu_background_test.cpp
)

# What Quillon's log costs at start-up and per reload (`make bench`).
add_executable(log_bench bench/log_bench.cpp)
target_link_libraries(log_bench PRIVATE testbed)
target_compile_options(log_bench PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS} -O2)
target_link_options(log_bench PRIVATE ${GAME_DOUBLE_LINK_FLAGS})
add_dependencies(log_bench Quillon)

# The frame benchmark (`make bench`): HUD, menu and loading-screen frames
# through the real plug-in against the same game calls replayed without it.
add_executable(frame_bench bench/frame_bench.cpp bench/stepping.cpp)
target_link_libraries(frame_bench PRIVATE testbed)
target_compile_options(frame_bench PRIVATE ${QUILLON_FLOAT_FLAGS} ${QUILLON_WARNINGS} -O2)
target_link_options(frame_bench PRIVATE ${GAME_DOUBLE_LINK_FLAGS})
add_dependencies(frame_bench Quillon)
