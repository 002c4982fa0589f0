ledra_bench(bench_numbers SOURCES ${CMAKE_CURRENT_LIST_DIR}/NumberFormatBench.cpp LIBS ledra_common)
