if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_basedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/BaseDataBench.cpp LIBS ledra_testserver)
  add_dependencies(bench_basedata Vorn_server)
endif()
