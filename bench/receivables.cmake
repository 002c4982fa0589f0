if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_receivables SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReceivablesBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              LIBS ledra_testdb)
endif()
