if(LEDRA_BUILD_TESTS)
  ledra_bench(bench_backup SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackupBench.cpp LIBS ledra_testdb)
endif()
