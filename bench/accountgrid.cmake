ledra_bench(bench_accountgrid SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountGridBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/HeapCounter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/WidgetBenchMain.cpp LIBS ledra_controls)
