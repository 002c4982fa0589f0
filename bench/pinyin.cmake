ledra_bench(bench_pinyin SOURCES ${CMAKE_CURRENT_LIST_DIR}/PinyinBench.cpp LIBS ledra_common)
