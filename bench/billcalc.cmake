ledra_bench(bench_billcalc SOURCES ${CMAKE_CURRENT_LIST_DIR}/BillCalcBench.cpp LIBS ledra_billmodel)
