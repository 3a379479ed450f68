# One static library per folder. A module's CMakeLists.txt says which modules it uses; the
# libraries link one way (platform <- engine <- ... <- app), and scripts/check_layers.sh
# checks that no header of a higher module is included and that no two modules include each other.

# torvane_module(<name> [DEPS <module>...] [EXCLUDE <regex>...])
# Library torvane_<name> from every .cpp below the calling folder.
function(torvane_module name)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(rx ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  add_library(torvane_${name} STATIC ${sources})
  target_include_directories(torvane_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep ${M_DEPS})
    target_link_libraries(torvane_${name} PUBLIC torvane_${dep})
  endforeach()
endfunction()

# torvane_test(<name> LIBS <module>... [NO_LEAK_CHECK] [LONG])
# Test program test_<name> from tests/<name>/*.cpp with the shared headless test main.
# LIBS names modules (engine, state, ...) or test support libraries (test_gl, test_harness,
# modelwrite, ...), each without the torvane_ prefix. NO_LEAK_CHECK runs the program's tests
# without LeakSanitizer in sanitizer builds (its exit-time tracer crashes in some of the
# off-screen OpenGL programs); AddressSanitizer still checks every access. LONG marks a program
# that holds some of the longest tests (whole careers, the full world): ctest starts its tests
# first, so that a run in parallel does not end on one of them started last.
function(torvane_test name)
  cmake_parse_arguments(T "NO_LEAK_CHECK;LONG" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE torvane_test_main)
  foreach(lib ${T_LIBS})
    target_link_libraries(test_${name} PRIVATE torvane_${lib})
  endforeach()
  # The program under test, the folder of the program's golden pictures (named here, not
  # taken from __FILE__, which a compiler launcher may have made relative to the build), and
  # the folder in the build where a mismatch writes the picture drawn.
  target_compile_definitions(test_${name} PRIVATE TORVANE_BIN="$<TARGET_FILE:torvane>"
                             TORVANE_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden"
                             TORVANE_GOLDEN_ACTUAL_DIR="${CMAKE_CURRENT_BINARY_DIR}/golden")
  add_dependencies(test_${name} torvane)
  set(props "")
  if(T_LONG)
    list(APPEND props COST 1000)
  endif()
  if(T_NO_LEAK_CHECK AND TORVANE_SANITIZE)
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  if(props)
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  else()
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# torvane_bench(<name> LIBS <module>...)
# Benchmark program bench_<name> from bench/<name>.cpp; built with everything, never run by
# CTest. Each prints one figure and how it was measured.
function(torvane_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  foreach(lib ${B_LIBS})
    target_link_libraries(bench_${name} PRIVATE torvane_${lib})
  endforeach()
  target_compile_definitions(bench_${name} PRIVATE TORVANE_BIN="$<TARGET_FILE:torvane>")
  add_dependencies(bench_${name} torvane)
endfunction()
