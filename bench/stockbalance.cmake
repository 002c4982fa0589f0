if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_stockbalance SOURCES ${CMAKE_CURRENT_LIST_DIR}/StockBalanceBench.cpp LIBS ledra_testdb)
endif()
