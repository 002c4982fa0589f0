ledra_bench(bench_packet SOURCES ${CMAKE_CURRENT_LIST_DIR}/PacketBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/HeapCounter.cpp LIBS ledra_protocol)
if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_roundtrip SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoundTripBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/CoreBenchMain.cpp LIBS ledra_testserver)
  add_dependencies(bench_roundtrip Vorn_server)
endif()
