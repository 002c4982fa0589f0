ledra_bench(bench_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/HeapCounter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/WidgetBenchMain.cpp LIBS ledra_controls)
