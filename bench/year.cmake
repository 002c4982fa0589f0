if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_year SOURCES ${CMAKE_CURRENT_LIST_DIR}/YearBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/CoreBenchMain.cpp LIBS ledra_yearscenario)
  add_dependencies(bench_year Vorn_server)
endif()
