if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_red_reversal SOURCES ${CMAKE_CURRENT_LIST_DIR}/RedReversalBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testdb)
endif()
