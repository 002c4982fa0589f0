ledra_fuzzer(fuzz_numbers SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberReadFuzz.cpp LIBS ledra_common)
