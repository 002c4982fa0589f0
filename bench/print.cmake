ledra_bench(bench_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/support/WidgetBenchMain.cpp LIBS ledra_print Qt6::Widgets)
