if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_ledger SOURCES ${CMAKE_CURRENT_LIST_DIR}/LedgerBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/CoreBenchMain.cpp LIBS ledra_testdb)
endif()
