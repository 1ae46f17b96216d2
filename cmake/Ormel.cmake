# Shared build settings and test helpers of every subsystem.

find_package(GTest REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(GoogleTest)

add_compile_options(-Wall -Wextra)
if(ORMEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(ORMEL_BLACKBOX ${CMAKE_CURRENT_LIST_DIR}/blackbox.py)

# ormel_add_gtest(NAME name SOURCES files... LIBS targets...)
function(ormel_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# ormel_add_cases(NAME name CASES file.cases PROGRAMS targets... [ENV VAR=value...])
# Every program target is exported to the cases as $UPPERCASE_NAME.
function(ormel_add_cases)
  cmake_parse_arguments(T "" "NAME;CASES" "PROGRAMS;ENV" ${ARGN})
  get_filename_component(cases ${T_CASES} ABSOLUTE)
  set(progs)
  foreach(p IN LISTS T_PROGRAMS)
    string(TOUPPER ${p} var)
    string(MAKE_C_IDENTIFIER ${var} var)
    list(APPEND progs --prog ${var}=$<TARGET_FILE:${p}>)
  endforeach()
  set(envs)
  foreach(e IN LISTS T_ENV)
    list(APPEND envs --env ${e})
  endforeach()
  add_test(NAME ${T_NAME}
           COMMAND ${Python3_EXECUTABLE} ${ORMEL_BLACKBOX} ${progs} ${envs} ${cases})
endfunction()
