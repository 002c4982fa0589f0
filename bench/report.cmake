ledra_bench(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportBench.cpp LIBS ledra_report)
