# The layout editor, dist/tools/quillon-studio.html: the plug-in's portable
# settings code, the settings checker and the editor compiled to WebAssembly
# (emscripten), inlined with the page into one file that opens from disk.
# Its browser tests drive Debian's chromium through npm's playwright-core.

set(QUILLON_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion)
option(QUILLON_WERROR "Treat warnings as errors" OFF)
if(QUILLON_WERROR)
  list(APPEND QUILLON_WARNINGS -Werror)
endif()
# The settings reader scans with SSE2 intrinsics: emscripten maps them to
# WebAssembly SIMD. Floats are IEEE single precision in WebAssembly.
# Limits written for 64-bit sizes compare as always true with 32-bit ones;
# clang says so, and it is right and harmless.
set(STUDIO_COMPILE_FLAGS -msimd128 -msse2 -fno-exceptions ${QUILLON_WARNINGS}
    -Wno-tautological-constant-out-of-range-compare)

set(studio_dir ${PROJECT_SOURCE_DIR}/tools/quillon-studio)
set(shipped_source ${CMAKE_BINARY_DIR}/shipped_files.cpp)
set(shipped_inputs ${PROJECT_SOURCE_DIR}/data/Quillon/quillon.dat ${PROJECT_SOURCE_DIR}/data/Quillon/hudcolor.dat)
add_custom_command(OUTPUT ${shipped_source}
  COMMAND ${CMAKE_COMMAND} "-DINPUTS=${shipped_inputs}" -DOUTPUT=${shipped_source} -P ${studio_dir}/embed_files.cmake
  DEPENDS ${shipped_inputs} ${studio_dir}/embed_files.cmake
  COMMENT "Embedding the shipped settings files"
  VERBATIM)

set(studio_exports
  _malloc _free _studio_load _studio_text _studio_text_size _studio_shipped _studio_shipped_size
  _studio_guess_file _studio_set_switch _studio_set_number _studio_set_value _studio_describe
  _studio_begin_step _studio_end_step _studio_undo _studio_redo _studio_state _studio_warnings _studio_scenes)
string(REPLACE ";" "," studio_exports "${studio_exports}")
add_executable(studio_module
  ${QUILLON_PORTABLE_SOURCES} ${QUILLON_CHECK_SOURCES}
  src/frontend/menu_page_table.cpp
  tools/quillon-studio/settings_editor.cpp
  tools/quillon-studio/scenes.cpp
  tools/quillon-studio/studio_module.cpp
  ${shipped_source})
target_include_directories(studio_module PRIVATE src tools/quillon-studio)
target_compile_options(studio_module PRIVATE ${STUDIO_COMPILE_FLAGS})
# One script with the module embedded (SINGLE_FILE), made by a factory
# function, for the web only, without a file system.
target_link_options(studio_module PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createStudioModule -sSINGLE_FILE=1 -sENVIRONMENT=web -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=${studio_exports} -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
set_target_properties(studio_module PROPERTIES SUFFIX ".js")

set(QUILLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where `make` puts the plug-in files")
set(studio_page ${QUILLON_DIST_DIR}/tools/quillon-studio.html)
set(page_parts ${studio_dir}/page/studio.html ${studio_dir}/page/studio.css ${studio_dir}/page/studio.js)
add_custom_command(OUTPUT ${studio_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_DIR}/tools
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${studio_dir}/page/studio.html -DSTYLE=${studio_dir}/page/studio.css
          -DMODULE=$<TARGET_FILE:studio_module> -DSCRIPT=${studio_dir}/page/studio.js
          -DVERSION=${PROJECT_VERSION} -DOUTPUT=${studio_page} -P ${studio_dir}/inline_page.cmake
  DEPENDS studio_module ${page_parts} ${studio_dir}/inline_page.cmake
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
  ENVIRONMENT "NODE_PATH=${browser_dir}/node_modules;QUILLON_STUDIO_PAGE=${studio_page};QUILLON_CHROMIUM=${QUILLON_CHROMIUM};QUILLON_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUILLON_CHECK_PROGRAM=${QUILLON_CHECK_PROGRAM}")
