ledra_fuzzer(fuzz_report_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportFileFuzz.cpp LIBS ledra_report)
ledra_fuzzer(fuzz_report_formula SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportFormulaFuzz.cpp LIBS ledra_report)
