ledra_bench(bench_dbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/DbaseBench.cpp LIBS ledra_common)
