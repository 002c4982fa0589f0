ledra_fuzzer(fuzz_protocol SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolFuzz.cpp LIBS ledra_protocol)
