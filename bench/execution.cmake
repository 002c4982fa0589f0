if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_execution SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExecutionBench.cpp LIBS ledra_testserver)
  add_dependencies(bench_execution Vorn_server)
endif()
