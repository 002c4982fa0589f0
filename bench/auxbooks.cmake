if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_auxbooks SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuxiliaryBooksBench.cpp LIBS ledra_testdb)
endif()
