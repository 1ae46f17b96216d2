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

# Where "cmake --install" puts the Tcl extensions, relative to the prefix:
# a directory on Tcl's auto_path (Debian's tclsh looks in
# /usr/local/lib/tcltk), each extension in a subdirectory of its own.
set(ORMEL_TCL_PACKAGE_DIR lib/tcltk CACHE STRING "Directory of the installed Tcl extensions, under the prefix")

# ormel_tcl_package(TARGET target PACKAGE name VERSION version ENTRY prefix)
# Writes pkgIndex.tcl beside the extension library, so that a script with
# the build directory on its auto_path can "package require" it, and
# installs both into ORMEL_TCL_PACKAGE_DIR/<target><version>. The library
# provides its own packages when loaded; the index provides the name given
# here as well (the libraries of quennic and prandel provide Abrith only).
function(ormel_tcl_package)
  cmake_parse_arguments(T "" "TARGET;PACKAGE;VERSION;ENTRY" "" ${ARGN})
  set(load "[list load [file join $dir $<TARGET_FILE_NAME:${T_TARGET}>] ${T_ENTRY}]")
  set(index ${CMAKE_CURRENT_BINARY_DIR}/pkgIndex.tcl)
  file(GENERATE OUTPUT ${index} CONTENT
       "# Tcl package index of ${T_TARGET}: lappend auto_path <this directory>; package require ${T_PACKAGE}
package ifneeded ${T_PACKAGE} ${T_VERSION} \"${load}\\; [list package provide ${T_PACKAGE} ${T_VERSION}]\"
")
  set(destination ${ORMEL_TCL_PACKAGE_DIR}/${T_TARGET}${T_VERSION})
  install(TARGETS ${T_TARGET} LIBRARY DESTINATION ${destination})
  install(FILES ${index} DESTINATION ${destination})
endfunction()
