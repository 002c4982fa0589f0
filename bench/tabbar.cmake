ledra_bench(bench_tabbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/TabBarBench.cpp LIBS ledra_controls)
