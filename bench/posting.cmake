if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_posting SOURCES ${CMAKE_CURRENT_LIST_DIR}/PostingBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testdb)
endif()
if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_posting_loopback SOURCES ${CMAKE_CURRENT_LIST_DIR}/PostingLoopbackBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/CoreBenchMain.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testserver)
  add_dependencies(bench_posting_loopback Vorn_server)
endif()
