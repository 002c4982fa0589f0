ledra_fuzzer(fuzz_dbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/DbaseFuzz.cpp LIBS ledra_common)
