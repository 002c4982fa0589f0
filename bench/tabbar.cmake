ledra_bench(bench_tabbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/TabBarBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/WidgetBenchMain.cpp LIBS ledra_controls)
