# GoogleTest units of the nodes, records, network and writers.
ormel_add_gtest(NAME tarvex_units SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/exp_test.cpp LIBS tarvex)
