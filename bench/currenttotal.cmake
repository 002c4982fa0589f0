if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_currenttotal SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurrentTotalBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testdb)
endif()
