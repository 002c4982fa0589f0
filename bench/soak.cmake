if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_soak SOURCES ${CMAKE_CURRENT_LIST_DIR}/SoakBench.cpp ${PROJECT_SOURCE_DIR}/tests/server/BillPackets.cpp
              ${PROJECT_SOURCE_DIR}/tests/server/ServerSession.cpp LIBS ledra_testserver)
  add_dependencies(bench_soak Vorn_server)
endif()
