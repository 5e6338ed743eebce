# Native (Linux) build of the portable code: unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, libFuzzer targets, the parse benchmark.

option(QUILLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(QUILLON_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(QUILLON_PORTABLE_HOST "Build the element code on the portable host too (32-bit, clang; cmake/Portable.cmake)" OFF)

set(QUILLON_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion)
# The presets that `make test` and CI use turn every warning into an error.
option(QUILLON_WERROR "Treat warnings as errors" OFF)
if(QUILLON_WERROR)
  list(APPEND QUILLON_WARNINGS -Werror)
endif()

add_library(quillon_portable STATIC ${QUILLON_PORTABLE_SOURCES})
add_library(endurix_portable STATIC ${ENDURIX_PORTABLE_SOURCES})
add_library(txd STATIC ${TXD_SOURCES})
target_include_directories(txd PUBLIC ${PROJECT_SOURCE_DIR}/tools/txd)
target_include_directories(quillon_portable PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_include_directories(endurix_portable PUBLIC ${PROJECT_SOURCE_DIR}/src)
foreach(lib quillon_portable endurix_portable txd)
  target_compile_options(${lib} PRIVATE ${QUILLON_WARNINGS})
endforeach()

if(QUILLON_FUZZ)
  set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O2)
  foreach(lib quillon_portable endurix_portable txd)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O2)
  endforeach()
  foreach(target settings_fuzz stream_extract_fuzz ini_reader_fuzz txd_fuzz)
    add_executable(${target} fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE quillon_portable endurix_portable txd)
    target_compile_options(${target} PRIVATE ${fuzz_flags} ${QUILLON_WARNINGS})
    target_link_options(${target} PRIVATE ${fuzz_flags})
  endforeach()
  if(QUILLON_PORTABLE_HOST)
    include(cmake/Portable.cmake)
  endif()
  return()
endif()

# The `portable` preset builds the element code and its tests only.
if(QUILLON_PORTABLE_HOST)
  include(cmake/Portable.cmake)
  return()
endif()

if(QUILLON_SANITIZE)
  set(san_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${san_flags})
  add_link_options(${san_flags})
  foreach(lib quillon_portable endurix_portable txd)
    target_compile_options(${lib} PRIVATE ${san_flags})
  endforeach()
endif()

# ---- The textures -------------------------------------------------------------------
# The painter draws Quillon's pictures with cairo and writes the three texture
# dictionaries; the txd tool lists dictionaries and makes the contact sheet
# docs/textures.png. Both give the same bytes on every run.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo freetype2)
find_file(QUILLON_FONT_FILE DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT QUILLON_FONT_FILE)
  message(FATAL_ERROR "DejaVuSans-Bold.ttf not found: install the Debian package fonts-dejavu-core")
endif()

# The painter packs pictures into blocks with Debian's stb_dxt.h (libstb-dev).
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "The stb single-file libraries (libstb-dev)")
add_library(txd_compress STATIC tools/txd/compress.cpp tools/txd/stb_dxt.c)
target_include_directories(txd_compress PUBLIC ${PROJECT_SOURCE_DIR}/tools/txd)
target_include_directories(txd_compress SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(txd_compress PUBLIC txd)
# Optimised in every preset: the shipped-texture test paints everything again.
target_compile_options(txd_compress PRIVATE -O2 $<$<COMPILE_LANGUAGE:CXX>:${QUILLON_WARNINGS}>)
set_source_files_properties(tools/txd/stb_dxt.c PROPERTIES COMPILE_OPTIONS -w)
add_library(txd_canvas STATIC tools/txd/canvas.cpp)
target_link_libraries(txd_canvas PUBLIC PkgConfig::CAIRO)
target_compile_definitions(txd_canvas PRIVATE QUILLON_FONT_FILE="${QUILLON_FONT_FILE}")
add_executable(paint_textures tools/txd/paint_textures.cpp)
add_executable(txd_tool tools/txd/txd_tool.cpp)
set_target_properties(txd_tool PROPERTIES OUTPUT_NAME txd)
foreach(target txd_canvas paint_textures txd_tool)
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS})
endforeach()
foreach(target paint_textures txd_tool)
  target_link_libraries(${target} PRIVATE txd txd_canvas)
endforeach()
target_link_libraries(paint_textures PRIVATE txd_compress)

set(QUILLON_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where `make` puts the plug-in files")
set(QUILLON_TEXTURE_FILES menu_slider.txd quillscs.txd menu_background.txd)
set(texture_dir ${CMAKE_BINARY_DIR}/textures)
set(texture_outputs ${QUILLON_TEXTURE_FILES})
list(TRANSFORM texture_outputs PREPEND ${texture_dir}/)
add_custom_command(OUTPUT ${texture_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${texture_dir}
  COMMAND paint_textures ${texture_dir}
  DEPENDS paint_textures
  COMMENT "Painting the texture dictionaries"
  VERBATIM)
# `textures`: the dictionaries into the install layout.
add_custom_target(textures
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLON_DIST_DIR}/Quillon
  COMMAND ${CMAKE_COMMAND} -E copy ${texture_outputs} ${QUILLON_DIST_DIR}/Quillon/
  DEPENDS ${texture_outputs}
  COMMENT "Texture dictionaries in ${QUILLON_DIST_DIR}/Quillon"
  VERBATIM)
# `sheet`: renews the committed contact sheet after the pictures changed.
add_custom_target(sheet
  COMMAND txd_tool --sheet ${PROJECT_SOURCE_DIR}/docs/textures.png ${texture_outputs}
  DEPENDS ${texture_outputs} txd_tool
  VERBATIM)

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
foreach(test stream_extract_test settings_parser_test hud_settings_test ini_reader_test txd_test texture_compress_test
             shipped_textures_test decimal_text_test numeric_test)
  add_executable(${test} tests/native/${test}.cpp)
  target_link_libraries(${test} PRIVATE quillon_portable endurix_portable txd GTest::gtest_main)
  target_compile_options(${test} PRIVATE ${QUILLON_WARNINGS})
  target_compile_definitions(${test} PRIVATE QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_compile_options(${test} PRIVATE ${QUILLON_WARNINGS})
  target_include_directories(${test} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME native.${test} COMMAND ${test})
endforeach()
# The shipped dictionaries are checked where a player gets them, and painted
# again by this build's painter and tool to show that they are reproduced.
target_compile_definitions(shipped_textures_test PRIVATE
  QUILLON_DIST_DIR="${QUILLON_DIST_DIR}"
  QUILLON_PAINTER="$<TARGET_FILE:paint_textures>"
  QUILLON_TXD_TOOL="$<TARGET_FILE:txd_tool>"
  QUILLON_SCRATCH_DIR="${CMAKE_BINARY_DIR}/textures-again")
add_dependencies(shipped_textures_test paint_textures txd_tool)
target_link_libraries(texture_compress_test PRIVATE txd_compress)

# The settings checker for modders: its logic as a library, a small main, and
# its tests (`make check-settings FILE=...` runs the program).
add_library(quillon_check STATIC src/config/settings_check.cpp)
target_link_libraries(quillon_check PUBLIC quillon_portable endurix_portable)
target_compile_options(quillon_check PRIVATE ${QUILLON_WARNINGS})
add_executable(quillon-check tools/quillon-check/main.cpp)
target_link_libraries(quillon-check PRIVATE quillon_check)
target_compile_options(quillon-check PRIVATE ${QUILLON_WARNINGS})
target_compile_definitions(quillon-check PRIVATE QUILLON_VERSION="${PROJECT_VERSION}")
add_executable(quillon_check_test tests/native/quillon_check_test.cpp)
target_link_libraries(quillon_check_test PRIVATE quillon_check GTest::gtest_main)
target_compile_options(quillon_check_test PRIVATE ${QUILLON_WARNINGS})
target_compile_definitions(quillon_check_test PRIVATE QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           QUILLON_CHECK_PROGRAM="$<TARGET_FILE:quillon-check>")
add_test(NAME native.quillon_check_test COMMAND quillon_check_test)

# The HUD preview's renderer (the preview itself is a Windows program that
# runs the plug-in in the game double) and its test.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "The stb single-file libraries (libstb-dev)")
set(PREVIEW_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The preview's stand-in font")
if(EXISTS ${STB_INCLUDE_DIR}/stb_truetype.h AND EXISTS ${PREVIEW_FONT})
  add_library(preview_renderer STATIC ${PREVIEW_RENDERER_SOURCES})
  target_include_directories(preview_renderer PUBLIC ${PREVIEW_RENDERER_INCLUDES})
  target_include_directories(preview_renderer SYSTEM PUBLIC ${STB_INCLUDE_DIR})
  target_compile_options(preview_renderer PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QUILLON_WARNINGS}>)
  set_source_files_properties(tools/quillon-preview/stb_libraries.c tests/native/stb_image_reader.c PROPERTIES COMPILE_OPTIONS -w)
  add_executable(frame_renderer_test tests/native/frame_renderer_test.cpp tests/native/stb_image_reader.c)
  target_link_libraries(frame_renderer_test PRIVATE preview_renderer quillon_portable GTest::gtest_main)
  target_compile_options(frame_renderer_test PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QUILLON_WARNINGS}>)
  target_compile_definitions(frame_renderer_test PRIVATE QUILLON_PREVIEW_FONT="${PREVIEW_FONT}")
  add_test(NAME native.frame_renderer_test COMMAND frame_renderer_test)
  # The layout editor's gestures (they read the preview's outline keys) and
  # its unpacking of the files the page carries.
  add_executable(element_edit_test tests/native/element_edit_test.cpp tools/quillon-studio/element_edit.cpp
                 tools/quillon-studio/embedded_files.cpp tools/quillon-studio/stb_inflate.c)
  set_source_files_properties(tools/quillon-studio/stb_inflate.c PROPERTIES COMPILE_OPTIONS -w)
  target_include_directories(element_edit_test PRIVATE src)
  target_link_libraries(element_edit_test PRIVATE quillon_studio_editor preview_renderer GTest::gtest_main)
  target_compile_options(element_edit_test PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QUILLON_WARNINGS}>)
  add_test(NAME native.element_edit_test COMMAND element_edit_test)
endif()

# The release package laid out from dist/ (which `make` fills): its files
# and their line ends.
add_test(NAME release.package COMMAND sh ${PROJECT_SOURCE_DIR}/tests/tools/release_package_test.sh ${PROJECT_SOURCE_DIR})

# Instruction-count benchmark of parsing the shipped settings file (run under
# callgrind by `make bench`).
add_executable(parse_bench bench/parse_bench.cpp)
target_link_libraries(parse_bench PRIVATE quillon_portable)
target_compile_options(parse_bench PRIVATE ${QUILLON_WARNINGS})

# The layout editor's text-preserving settings editor (the page itself is
# built by the wasm preset) and its tests.
add_library(quillon_studio_editor STATIC tools/quillon-studio/settings_editor.cpp)
target_include_directories(quillon_studio_editor PUBLIC ${PROJECT_SOURCE_DIR}/tools/quillon-studio)
target_link_libraries(quillon_studio_editor PUBLIC quillon_portable)
target_compile_options(quillon_studio_editor PRIVATE ${QUILLON_WARNINGS})
add_executable(settings_editor_test tests/native/settings_editor_test.cpp)
target_link_libraries(settings_editor_test PRIVATE quillon_studio_editor GTest::gtest_main)
target_compile_options(settings_editor_test PRIVATE ${QUILLON_WARNINGS})
target_compile_definitions(settings_editor_test PRIVATE QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME native.settings_editor_test COMMAND settings_editor_test)
# Our float text, against the C++ library's.
add_executable(float_text_test tests/native/float_text_test.cpp)
target_link_libraries(float_text_test PRIVATE quillon_portable GTest::gtest_main)
target_compile_options(float_text_test PRIVATE ${QUILLON_WARNINGS})
add_test(NAME native.float_text_test COMMAND float_text_test)
