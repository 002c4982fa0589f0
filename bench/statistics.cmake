if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_statistics SOURCES ${CMAKE_CURRENT_LIST_DIR}/SalesStatisticsBench.cpp LIBS ledra_testdb)
endif()
