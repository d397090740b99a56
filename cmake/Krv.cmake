# Build helpers shared by every folder.
#
#   krv_library(<name> SOURCES ... [LIBS ...] [NO_GBK])
#   krv_executable(<name> SOURCES ... [LIBS ...] [NO_GBK])
#   krv_test(<name> SOURCES ... [LIBS ...] [NO_GBK] [TIMEOUT s] [ON_XVFB WxH])
#                                                  GoogleTest program run by ctest (ON_XVFB: on an X
#                                                  display of its own, tests/support/on_xvfb.sh)
#   krv_fuzz(<name> SOURCES ... [LIBS ...])                        libFuzzer target, only with KRV_FUZZ
#   krv_bench(<name> SOURCES ... [LIBS ...])                       Google Benchmark program, and with
#                                                  the tests its quick check <name>_check
#
# Program text is GBK: every target is compiled with -fexec-charset=GB18030 (GBK's bytes for every GBK
# character) unless it says NO_GBK
# (the Qt backend, whose literals go to Qt as UTF-8).

set(KRV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)

# Every sanitizer finding is fatal: a run that printed undefined behaviour must not pass. (With GCC,
# -fno-sanitize-recover=undefined already covers all that the sanitized build checks.)
if(KRV_SANITIZE AND NOT KRV_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The sanitizers' usual level, and line tables: their reports name file and line, and the tree
  # builds in half the time of -O2 with full debug information.
  add_compile_options("$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  add_link_options(-fsanitize=address,undefined)
endif()
if(KRV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # The usual flags of fuzzing builds: -O1 and line tables, enough for the reports' file and line.
  add_compile_options("$<$<CONFIG:RelWithDebInfo>:-O1;-gline-tables-only>")
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds the static library or executable <name> (kind LIBRARY or EXECUTABLE) from SOURCES with the
# project's warnings and charset, linked to LIBS and to the EXTRA libraries its kind of target needs.
function(_krv_add kind name)
  cmake_parse_arguments(K "NO_GBK" "TIMEOUT;ON_XVFB" "SOURCES;LIBS;EXTRA" ${ARGN})
  if(kind STREQUAL "LIBRARY")
    add_library(${name} STATIC ${K_SOURCES})
    # A library's sources compile in batches (one translation unit per eight files): the headers
    # they share (Qt, Boost.Asio, protobuf) are parsed and their inline code generated once per batch
    # instead of once per file. File-local names must therefore differ between the files of a folder.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${KRV_UNITY_BUILD})
    # The fuzz tree builds a library only when a fuzz target links it.
    if(KRV_FUZZ)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  else()
    add_executable(${name} ${K_SOURCES})
  endif()
  target_compile_options(${name} PRIVATE ${KRV_WARNINGS})
  # clang (the fuzz build) knows no execution charset but UTF-8; fuzz targets keep UTF-8 literals.
  if(NOT K_NO_GBK AND NOT KRV_FUZZ)
    # GB18030 encodes every GBK character with the same bytes as GBK, and can also encode the few
    # characters of the standard headers that GBK lacks (<chrono> has a "\u00b5s" literal, so with
    # GBK any source that includes it, boost::asio among them, fails to compile).
    target_compile_options(${name} PRIVATE -finput-charset=UTF-8 -fexec-charset=GB18030)
  endif()
  if(K_LIBS OR K_EXTRA)
    target_link_libraries(${name} PUBLIC ${K_LIBS} ${K_EXTRA})
  endif()
endfunction()

function(krv_library name)
  _krv_add(LIBRARY ${name} ${ARGN})
endfunction()

function(krv_executable name)
  if(KRV_FUZZ)
    return()
  endif()
  _krv_add(EXECUTABLE ${name} ${ARGN})
endfunction()

function(krv_test name)
  if(KRV_FUZZ OR NOT KRV_TESTS)
    return()
  endif()
  _krv_add(EXECUTABLE ${name} ${ARGN} EXTRA GTest::gtest_main GTest::gmock)
  # A test program's own sources are compiled without optimisation and with line tables only, in
  # every tree: nothing under test is made faster by optimising them, and they were most of the
  # compile time. The libraries under test keep their tree's flags.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O0;-g1>")
  cmake_parse_arguments(K "" "TIMEOUT;ON_XVFB" "" ${ARGN})
  # ctest's limit is for a test that hangs past its own waits (each gives up after two minutes):
  # far beyond what the slowest test takes on a machine loaded to four times its cores, where tests
  # took five times as long as on an idle one.
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 900)
  endif()
  if(K_ON_XVFB)
    add_test(NAME ${name}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/support/on_xvfb.sh ${K_ON_XVFB} $<TARGET_FILE:${name}> --gtest_color=no)
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set(platform offscreen)
  endif()
  _krv_test_properties(${name} ${K_TIMEOUT} ${platform})
endfunction()

# What every test is run with: its limit, its Qt platform, the sanitizers' options.
function(_krv_test_properties name timeout platform)
  # Every test may read the font list: the theme, a global object, comes with any library object
  # that uses it, and fontconfig keeps what it reads for the life of the process.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};KRV_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts;KRV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/qt.lsan.supp")
endfunction()

function(krv_fuzz name)
  if(NOT KRV_FUZZ)
    return()
  endif()
  _krv_add(EXECUTABLE ${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KRV_FUZZ_TARGETS ${name})
endfunction()

function(krv_bench name)
  if(KRV_FUZZ OR NOT KRV_BENCH)
    return()
  endif()
  _krv_add(EXECUTABLE ${name} ${ARGN} EXTRA benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY KRV_BENCH_TARGETS ${name})
  # The quick check (no timing): the program's baselines against the product on small input, so
  # that a baseline that drifts from the product fails the tests instead of the next measurement.
  if(KRV_TESTS)
    add_test(NAME ${name}_check COMMAND ${name} --check)
    _krv_test_properties(${name}_check 900 offscreen)
  endif()
endfunction()

# One library for the folder of the calling CMakeLists.txt, built from every .cpp in it, so that
# engineers adding files to one folder never touch the same list. Header-only folders give an
# INTERFACE library.
#   krv_folder_library(<name> [LIBS ...] [NO_GBK])
function(krv_folder_library name)
  cmake_parse_arguments(K "NO_GBK" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT sources)
  if(NOT sources)
    add_library(${name} INTERFACE)
    if(K_LIBS)
      target_link_libraries(${name} INTERFACE ${K_LIBS})
    endif()
    return()
  endif()
  krv_library(${name} SOURCES ${sources} ${ARGN})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/KrvResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KrvSkin.cmake)
