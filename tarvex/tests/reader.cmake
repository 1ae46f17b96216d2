# Black-box tables of the ec reader and the writers, run on the test driver.
ormel_add_cases(NAME tarvex_corpus CASES ${CMAKE_CURRENT_SOURCE_DIR}/corpus.cases PROGRAMS tarvex_ec)
ormel_add_cases(NAME tarvex_reader CASES ${CMAKE_CURRENT_SOURCE_DIR}/reader.cases PROGRAMS tarvex_ec)
