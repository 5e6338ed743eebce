# The layout editor, dist/tools/quillon-studio.html: the plug-in's settings
# code, the settings checker and the editor compiled to WebAssembly
# (emscripten) with the plug-in's element code on the portable host, the game
# double's recorders, the preview's scenes and its renderer; inlined with the
# page into one file that opens from disk. Its browser tests drive Debian's
# chromium through npm's playwright-core.

set(QUILLON_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion)
option(QUILLON_WERROR "Treat warnings as errors" OFF)
if(QUILLON_WERROR)
  list(APPEND QUILLON_WARNINGS -Werror)
endif()
# The settings reader scans with SSE2 intrinsics, and the float-to-integer
# conversion uses the SSE2 one: emscripten maps them to WebAssembly SIMD.
# Floats are IEEE single precision in WebAssembly.
# Limits written for 64-bit sizes compare as always true with 32-bit ones;
# clang says so, and it is right and harmless.
set(STUDIO_COMPILE_FLAGS -msimd128 -msse2 ${QUILLON_WARNINGS} -Wno-tautological-constant-out-of-range-compare)
add_compile_definitions(QUILLON_PORTABLE_HOST=1)
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "The stb single-file libraries (libstb-dev)")
set(PREVIEW_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The preview's stand-in font")
set(PREVIEW_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The font's licence")
set(QUILLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where `make` puts the plug-in files")

set(studio_dir ${PROJECT_SOURCE_DIR}/tools/quillon-studio)
set(shipped_source ${CMAKE_BINARY_DIR}/shipped_files.cpp)
set(shipped_inputs ${PROJECT_SOURCE_DIR}/data/Quillon/quillon.dat ${PROJECT_SOURCE_DIR}/data/Quillon/hudcolor.dat)
add_custom_command(OUTPUT ${shipped_source}
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${shipped_inputs}" -DOUTPUT=${shipped_source} -P ${studio_dir}/embed_files.cmake
  DEPENDS ${shipped_inputs} ${studio_dir}/embed_files.cmake
  COMMENT "Embedding the shipped settings files"
  VERBATIM)

# The files the module carries, packed: the preview's font and the shipped
# texture dictionaries (which the `tools` preset paints into dist/), so that
# every scene draws out of the box. gzip -n: the same bytes on every build.
find_program(QUILLON_GZIP gzip REQUIRED)
set(embedded_dir ${CMAKE_BINARY_DIR}/embedded)
set(embedded_links)
set(embedded_files)
foreach(input ${PREVIEW_FONT} ${QUILLON_DIST_DIR}/Quillon/menu_slider.txd ${QUILLON_DIST_DIR}/Quillon/menu_background.txd
        ${QUILLON_DIST_DIR}/Quillon/quillscs.txd)
  get_filename_component(name ${input} NAME)
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "${input} is missing: `make textures` paints the dictionaries, scripts/install-deps installs the font")
  endif()
  add_custom_command(OUTPUT ${embedded_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${embedded_dir}
    COMMAND sh -c "${QUILLON_GZIP} -9 -n -c '${input}' > '${embedded_dir}/${name}.gz'"
    DEPENDS ${input}
    COMMENT "Packing ${name} for the page"
    VERBATIM)
  list(APPEND embedded_files ${embedded_dir}/${name}.gz)
  list(APPEND embedded_links "SHELL:--embed-file ${embedded_dir}/${name}.gz@/embedded/${name}.gz")
endforeach()
add_custom_target(studio_embedded DEPENDS ${embedded_files})

set(studio_exports
  _malloc _free _studio_load _studio_text _studio_text_size _studio_shipped _studio_shipped_size
  _studio_guess_file _studio_set_switch _studio_set_number _studio_set_value _studio_describe
  _studio_begin_step _studio_end_step _studio_undo _studio_redo _studio_state _studio_warnings _studio_scenes
  _studio_start _studio_set_dictionary _studio_dictionary_size _studio_render _studio_render_error _studio_picture
  _studio_picture_width _studio_picture_height _studio_changed _studio_png _studio_png_size _studio_elements
  _studio_gesture_begin _studio_gesture_move _studio_gesture_scale _studio_gesture_end _studio_gesture_numbers)
string(REPLACE ";" "," studio_exports "${studio_exports}")

# The plug-in's objects, in this order between the two markers that bound
# its data (testbed/plugin_data_first.cpp): "loading" the plug-in again gives
# its data the state it had at the start, as on the portable host.
add_library(studio_plugin OBJECT
  testbed/plugin_data_first.cpp
  ${QUILLON_ELEMENT_SOURCES}
  ${QUILLON_PORTABLE_HOST_SOURCES}
  testbed/plugin_data_last.cpp)
target_include_directories(studio_plugin PRIVATE src)
target_compile_definitions(studio_plugin PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
target_compile_options(studio_plugin PRIVATE ${STUDIO_COMPILE_FLAGS} -fno-exceptions)

# The game double, the preview's scenes and its renderer.
add_library(studio_preview OBJECT
  src/host/portable_calls.cpp
  ${GAME_DOUBLE_PORTABLE_SOURCES}
  tools/quillon-preview/hud_scene.cpp
  ${PREVIEW_RENDERER_SOURCES}
  tools/quillon-studio/stb_inflate.c)
target_include_directories(studio_preview PRIVATE ${PROJECT_SOURCE_DIR} src tools/txd ${PREVIEW_RENDERER_INCLUDES})
target_include_directories(studio_preview SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(studio_preview PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${STUDIO_COMPILE_FLAGS}>)
set_source_files_properties(tools/quillon-preview/stb_libraries.c tools/quillon-studio/stb_inflate.c
                            PROPERTIES COMPILE_OPTIONS -w)

add_executable(studio_module
  tools/quillon-studio/settings_editor.cpp
  tools/quillon-studio/element_edit.cpp
  tools/quillon-studio/embedded_files.cpp
  tools/quillon-studio/scene_picture.cpp
  tools/quillon-studio/scenes.cpp
  tools/quillon-studio/studio_module.cpp
  ${shipped_source}
  $<TARGET_OBJECTS:studio_plugin>
  $<TARGET_OBJECTS:studio_preview>)
add_dependencies(studio_module studio_embedded)
target_include_directories(studio_module PRIVATE ${PROJECT_SOURCE_DIR} src tools/quillon-studio tools/txd
                           ${PREVIEW_RENDERER_INCLUDES})
target_include_directories(studio_module SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(studio_module PRIVATE ${STUDIO_COMPILE_FLAGS} -fno-exceptions)
# One script with the module embedded (SINGLE_FILE), made by a factory
# function, for the web only. The game's range 0x400000-0xD00000 is linear
# memory below the program's data (GLOBAL_BASE); the module's file system
# in memory holds the plug-in folder of each scene run and the packed files.
target_link_options(studio_module PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createStudioModule -sSINGLE_FILE=1 -sENVIRONMENT=web
  -sGLOBAL_BASE=0xD10000 -sINITIAL_MEMORY=96MB -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
  -sEXPORTED_FUNCTIONS=${studio_exports} -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  ${embedded_links})
set_target_properties(studio_module PROPERTIES SUFFIX ".js")

set(studio_page ${QUILLON_DIST_DIR}/tools/quillon-studio.html)
set(page_parts ${studio_dir}/page/studio.html ${studio_dir}/page/studio.css ${studio_dir}/page/studio.js)
add_custom_command(OUTPUT ${studio_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_DIR}/tools
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${studio_dir}/page/studio.html -DSTYLE=${studio_dir}/page/studio.css
          -DMODULE=$<TARGET_FILE:studio_module> -DSCRIPT=${studio_dir}/page/studio.js
          -DVERSION=${PROJECT_VERSION} -DFONT_LICENCE=${PREVIEW_FONT_LICENSE} -DOUTPUT=${studio_page}
          -P ${studio_dir}/inline_page.cmake
  DEPENDS studio_module ${page_parts} ${studio_dir}/inline_page.cmake ${PREVIEW_FONT_LICENSE}
  COMMENT "Writing ${studio_page}"
  VERBATIM)
add_custom_target(studio ALL DEPENDS ${studio_page})

# ---- The browser tests ------------------------------------------------------------------
# The page opened from disk in Debian's chromium, driven by npm's
# playwright-core (installed from tests/browser/package-lock.json into the
# build folder when missing; no browser is downloaded). The warnings are
# compared with the native quillon-check when the native preset has built it.
find_program(QUILLON_NODE node)
find_program(QUILLON_NPM npm)
find_program(QUILLON_CHROMIUM NAMES chromium chromium-browser google-chrome DOC "The browser of the page's tests")
set(QUILLON_CHECK_PROGRAM ${PROJECT_SOURCE_DIR}/build/native/quillon-check CACHE FILEPATH
    "The native settings checker whose warnings the page must repeat (compared when it exists)")
# The pictures are compared with those of the real preview, the Windows
# program the windows preset puts into dist/tools, run under Wine.
set(QUILLON_PREVIEW_PROGRAM ${QUILLON_DIST_DIR}/tools/quillon-preview.exe CACHE FILEPATH
    "The quillon-preview.exe whose pictures the page must repeat")
set(browser_dir ${CMAKE_BINARY_DIR}/browser-tests)
configure_file(tests/browser/package.json ${browser_dir}/package.json COPYONLY)
configure_file(tests/browser/package-lock.json ${browser_dir}/package-lock.json COPYONLY)
enable_testing()
add_test(NAME browser.dependencies
         COMMAND ${CMAKE_COMMAND} -DDIR=${browser_dir} -DNPM=${QUILLON_NPM} -P ${PROJECT_SOURCE_DIR}/tests/browser/install.cmake)
set_tests_properties(browser.dependencies PROPERTIES FIXTURES_SETUP browser_dependencies)
add_test(NAME browser.studio
         COMMAND ${QUILLON_NODE} --test --test-reporter=spec ${PROJECT_SOURCE_DIR}/tests/browser/studio.test.js)
set_tests_properties(browser.studio PROPERTIES
  FIXTURES_REQUIRED browser_dependencies
  TIMEOUT 300
  ENVIRONMENT "NODE_PATH=${browser_dir}/node_modules;QUILLON_STUDIO_PAGE=${studio_page};QUILLON_CHROMIUM=${QUILLON_CHROMIUM};QUILLON_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLON_CHECK_PROGRAM=${QUILLON_CHECK_PROGRAM};QUILLON_PREVIEW_PROGRAM=${QUILLON_PREVIEW_PROGRAM};QUILLON_WINE_RUN=${PROJECT_SOURCE_DIR}/scripts/wine-run;QUILLON_DICTIONARIES=${QUILLON_DIST_DIR}/Quillon")
