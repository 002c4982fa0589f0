if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_stockmovement SOURCES ${CMAKE_CURRENT_LIST_DIR}/StockMovementBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testdb)
endif()
