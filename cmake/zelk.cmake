# zelk_batches(target size): the target's files are compiled in unity batches of `size` files, so
# that the headers they share are read and their templates made once a batch. Optimised, a batch's
# time is mostly its own code's: batches of 128 program files took as long as batches of 32. The
# clang check that is only compiled and linked (ZELK_FUZZ_BUILD_ONLY), unoptimised, spends most of
# its time reading headers and making templates, and takes batches sixteen times as large (each
# library in one or two). A file-scope name that meets a neighbour's there fails that check.
function(zelk_batches target size)
  if(ZELK_FUZZ_ENGINE AND ZELK_FUZZ_BUILD_ONLY)
    math(EXPR size "${size} * 16")
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# zelk_library(name DEPS ... [EXCLUDE regex]): a static library from <dir>/src/**/*.cpp with public
# headers under <dir>/include, but for the files whose paths match EXCLUDE (built by a target of
# their own). New source files are picked up without editing any CMakeLists.
function(zelk_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A library with no code yet still carries its headers and links.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Compiled in batches, as the program's own files are: the headers a batch shares are read once.
  # A file-scope name must not mean something else in a neighbouring file.
  zelk_batches(${name} 16)
  # Each batch starts from one precompiled header of the standard headers most files read.
  target_precompile_headers(${name} PRIVATE
    <algorithm> <array> <atomic> <cstddef> <cstdint> <cstring> <functional> <memory> <mutex>
    <optional> <span> <string> <string_view> <utility> <vector>)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zelk_tests(name LABEL area [LIBS ...] [FOLDERS ...]): one GoogleTest program from the *.cpp files
# of the calling folder and of the FOLDERS (paths from it: small folders of the same area join one
# program, so that their files share a batch), each case registered with CTest under the area's
# label (ctest -L area).
# A case that runs past five minutes has hung: CTest ends it and counts it failed, so a hang
# never holds up the whole run.
function(zelk_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;FOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  # The SDL leak suppressions go into every program: a library's allocations kept until exit are
  # not this program's leaks, whichever test folder opens a window; so does the sanitizer build's
  # rule that no library is unloaded (support/lsan/kept_libraries.cpp).
  # Every program also runs headless by default (support/headless/), whoever starts it.
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/lsan/sdl_suppressions.cpp
                         ${PROJECT_SOURCE_DIR}/tests/support/lsan/kept_libraries.cpp
                         ${PROJECT_SOURCE_DIR}/tests/support/headless/headless_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zelk_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  zelk_test_code(${name})
  # The test files of one program share their headers: compiled in batches, each header is read
  # and its templates made once per batch instead of once per file. Unoptimised, a batch's time is
  # its headers', the templates its tests make and its own code: a program in one batch (up to 64
  # files) makes each once. The larger programs took some a sixth less in one batch than in two of
  # 32, for at most some 2 GB of memory a batch.
  zelk_batches(${name} 64)
  if(TARGET zelk_test_pch)
    # A program over the program's library starts from the shared header with the owners' in it.
    set(pch zelk_test_pch)
    foreach(lib zelk_decomp_lib zelk_menu_screen zelk_game_folder zelk_demo_folder)
      if(lib IN_LIST ARG_LIBS AND TARGET zelk_test_pch_program)
        set(pch zelk_test_pch_program)
      endif()
    endforeach()
    target_precompile_headers(${name} REUSE_FROM ${pch})
    # The shared header is made with SDL's flags; a program that takes no SDL (the lower
    # libraries' tests) states SDL's one definition itself, or the compiler would not use it.
    target_compile_definitions(${name} PRIVATE _REENTRANT)
  endif()
  # The inner halves of the namespace tests run only inside their outer case's namespaces: they
  # are left out of the list, and their outer cases run them.
  # A case has five minutes; under the sanitizers, whose played games wait four times as long
  # before they give up, twenty.
  # Under the sanitizers a case also counts as two of ctest's jobs: a played game runs some three
  # times slower there, and as many of them as cores at once made the walks give up waiting.
  set(case_timeout 300)
  set(case_processors 1)
  if(ZELK_SANITIZE)
    set(case_timeout 1200)
    set(case_processors 2)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER -InNamespace.*
    PROPERTIES LABELS ${ARG_LABEL}
               TIMEOUT ${case_timeout}
               PROCESSORS ${case_processors})
endfunction()

# zelk_long_tests(target pattern): the target's test cases whose names match the pattern have
# twice a case's time before ctest stops them. Such a case plays many races on a fixed game clock
# (ZELK_FRAME_MS), where the game time of a frame is fixed and the case's length on the clock is
# its frames' drawing: a loaded machine draws them slower and stretches the whole case with it.
function(zelk_long_tests name pattern)
  set(timeout 600)
  if(ZELK_SANITIZE)
    set(timeout 2400)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_long.cmake)
  file(WRITE ${script}
    "foreach(case IN LISTS ${name}_TESTS)\n"
    "  if(case MATCHES \"${pattern}\")\n"
    "    set_tests_properties(\${case} PROPERTIES TIMEOUT ${timeout})\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# zelk_screen_tests(target label pattern): the target's test cases whose names match the pattern
# carry the label `screens` beside the program's own `label`, so that `ctest -L screens` runs the
# played cases that check what the screens draw. Set once ctest has read the listed cases.
function(zelk_screen_tests name label pattern)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_screens.cmake)
  file(WRITE ${script}
    "foreach(case IN LISTS ${name}_TESTS)\n"
    "  if(case MATCHES \"${pattern}\")\n"
    "    set_tests_properties(\${case} PROPERTIES LABELS \"${label};screens\")\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# zelk_test_code(target): the test side's own code (test bodies, fixtures, builders, fuzz
# drivers) is compiled without optimisation: it only sets up and checks, while the game code it
# drives keeps the libraries' optimised build and its arithmetic flags. Optimising test bodies
# made up most of the build's time and gained the run nothing.
function(zelk_test_code target)
  target_compile_options(${target} PRIVATE -O0)
  zelk_lean_program(${target})
endfunction()

# zelk_hot_test_sources(file...): test-side files whose loops run long in the tests themselves
# (pixel-by-pixel checks of screen grabs, hashing a whole folder's bytes, parsing a folder's TOML
# options once per key looked up) are optimised as the game code is: unoptimised, they took a
# fifth of the test run's CPU time. The clang check that is only compiled and linked keeps them
# unoptimised, as it never runs them. They leave the batches and the shared header (built at -O0).
# Called from the folder whose target lists the files.
function(zelk_hot_test_sources)
  set(level -O2)
  if(ZELK_FUZZ_BUILD_ONLY)
    set(level -O0)
  endif()
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS ${level} SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zelk_lean_program(target): a test, fuzz or bench program built with debugging data is linked
# without the debugging sections of the libraries it takes in. Each would otherwise carry the whole
# program's debugging data, some 170 MB a program, and the build's folder would outgrow a small
# disk. A build without debugging data (the tools' own) has nothing to strip and links as it is:
# mold's --strip-debug drops the symbol table too, and a trace or a profile of a program could then
# name no function. The sanitizers' builds keep everything for their reports.
function(zelk_lean_program target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE" AND ZELK_DEBUG_INFO AND NOT ZELK_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()
