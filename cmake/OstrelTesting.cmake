# ostrel_add_test(NAME LABEL unit|gl|e2e SOURCES ... LIBS ...)
# Builds a GoogleTest executable and registers each of its tests with CTest under
# the label. Tests run from the source tree so that they see data/ and fixtures.
include(GoogleTest)

# Sanitized builds leave the libraries' own leaks out of every test's report.
set(OSTREL_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")

function(ostrel_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "LSAN_OPTIONS=${OSTREL_LSAN_OPTIONS}"
    DISCOVERY_TIMEOUT 30)
endfunction()

# ostrel_find_test_tool(VAR program)
# Finds a command-line program that some tests run. A missing one leaves VAR
# empty with a warning, so that only the tests that need it fail, saying so;
# the cache keeps the miss, so the next configure looks again.
function(ostrel_find_test_tool var program)
  find_program(${var} ${program})
  if(NOT ${var})
    message(WARNING "${program} not found: the tests that run it will fail (scripts/install-deps.sh installs it)")
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()
