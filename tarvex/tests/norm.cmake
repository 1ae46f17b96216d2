# Normal form, minimisation, shared construction and the program interface:
# unit tests of the constructor and the minimisation, and black-box tables
# on the dump driver.
add_executable(tarvex_norm_dump ${CMAKE_CURRENT_LIST_DIR}/tarvex_norm_dump.cpp)
target_link_libraries(tarvex_norm_dump PRIVATE tarvex)

ormel_add_gtest(NAME tarvex_ctr_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ctr_test.cpp LIBS tarvex)
ormel_add_gtest(NAME tarvex_minimize_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/minimize_test.cpp LIBS tarvex)
ormel_add_cases(NAME tarvex_norm CASES ${CMAKE_CURRENT_LIST_DIR}/norm.cases PROGRAMS tarvex_norm_dump)
