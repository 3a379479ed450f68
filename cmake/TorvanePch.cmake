# Precompiled headers, with clang (the sanitizer build): every C++ target reads the standard
# headers (and the test programs GoogleTest) from one precompiled header of each kind, built
# once, instead of parsing them again for every source file; clang reads from it only what a
# source uses, which halves the time of a test's source. GCC loads its whole header image for
# every source: what it saves in parsing it spends loading, so the plain build goes without.
# All targets share the same compiler flags (set once at the top), which the compilers require
# of a precompiled header; a target's own definitions only add macros the headers below do not
# use.

# The standard headers most sources include. <cmath> is left out on purpose: a source that
# does not include it keeps the math overloads it sees today.
set(TORVANE_PCH_HEADERS
  <algorithm> <array> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <new> <string> <string_view> <utility> <vector>)
# The test programs', with GoogleTest and what the tests most often add.
set(TORVANE_TEST_PCH_HEADERS ${TORVANE_PCH_HEADERS}
  <gtest/gtest.h> <chrono> <filesystem> <fstream> <iterator> <set> <sstream> <thread>)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  file(WRITE ${CMAKE_BINARY_DIR}/pch/pch_stub.cpp "// Builds the shared precompiled header.\n")
  add_library(torvane_pch OBJECT ${CMAKE_BINARY_DIR}/pch/pch_stub.cpp)
  target_precompile_headers(torvane_pch PRIVATE ${TORVANE_PCH_HEADERS})
  add_library(torvane_test_pch OBJECT ${CMAKE_BINARY_DIR}/pch/pch_stub.cpp)
  target_link_libraries(torvane_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(torvane_test_pch PRIVATE ${TORVANE_TEST_PCH_HEADERS})
endif()

# Gives every C++ library and program below dir the shared precompiled header: the test one to
# the tests, their support libraries and the benchmarks, the plain one to the rest.
function(torvane_use_pch dir)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR t MATCHES "^torvane_(test_)?pch$")
      continue()
    endif()
    # A target compiled with SDL's flags (_REENTRANT, which the standard headers test) builds a
    # header of its own rather than read one made without them.
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(t MATCHES "^(test_|torvane_test_|bench_)")
      if("PkgConfig::SDL2" IN_LIST libs)
        target_precompile_headers(${t} PRIVATE ${TORVANE_TEST_PCH_HEADERS})
      else()
        target_precompile_headers(${t} REUSE_FROM torvane_test_pch)
      endif()
    elseif("PkgConfig::SDL2" IN_LIST libs)
      target_precompile_headers(${t} PRIVATE ${TORVANE_PCH_HEADERS})
    else()
      target_precompile_headers(${t} REUSE_FROM torvane_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    torvane_use_pch(${sub})
  endforeach()
endfunction()
