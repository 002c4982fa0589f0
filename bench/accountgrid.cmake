ledra_bench(bench_accountgrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountGridBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/HeapCounter.cpp LIBS ledra_controls)
