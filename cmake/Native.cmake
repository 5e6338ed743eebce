# Native (Linux) build of the portable code: unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, libFuzzer targets, the parse benchmark.

option(QUILLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
option(QUILLON_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(QUILLON_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion -Wshadow)

add_library(quillon_portable STATIC ${QUILLON_PORTABLE_SOURCES})
add_library(endurix_portable STATIC ${ENDURIX_PORTABLE_SOURCES})
foreach(lib quillon_portable endurix_portable)
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${lib} PRIVATE ${QUILLON_WARNINGS})
endforeach()

if(QUILLON_FUZZ)
  set(fuzz_flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O2)
  foreach(lib quillon_portable endurix_portable)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O2)
  endforeach()
  foreach(target settings_fuzz stream_extract_fuzz ini_reader_fuzz)
    add_executable(${target} fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE quillon_portable endurix_portable)
    target_compile_options(${target} PRIVATE ${fuzz_flags} ${QUILLON_WARNINGS})
    target_link_options(${target} PRIVATE ${fuzz_flags})
  endforeach()
  return()
endif()

if(QUILLON_SANITIZE)
  set(san_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${san_flags})
  add_link_options(${san_flags})
  foreach(lib quillon_portable endurix_portable)
    target_compile_options(${lib} PRIVATE ${san_flags})
  endforeach()
endif()

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
foreach(test stream_extract_test settings_parser_test hud_settings_test ini_reader_test)
  add_executable(${test} tests/native/${test}.cpp)
  target_link_libraries(${test} PRIVATE quillon_portable endurix_portable GTest::gtest_main)
  target_compile_definitions(${test} PRIVATE QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_compile_options(${test} PRIVATE ${QUILLON_WARNINGS})
  target_include_directories(${test} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME native.${test} COMMAND ${test})
endforeach()

# Instruction-count benchmark of parsing the shipped settings file (run under
# callgrind by `make bench`).
add_executable(parse_bench bench/parse_bench.cpp)
target_link_libraries(parse_bench PRIVATE quillon_portable)
target_compile_options(parse_bench PRIVATE ${QUILLON_WARNINGS})
