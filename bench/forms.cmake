if(LEDRA_BUILD_TESTS AND TARGET ledra_client)
  ledra_bench(bench_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormsBench.cpp
              ${PROJECT_SOURCE_DIR}/tests/client/ClientFixture.cpp
              ${PROJECT_SOURCE_DIR}/tests/forms/example/TfrmSysLogQuery.cpp
              ${PROJECT_SOURCE_DIR}/tests/forms/example/TfrmSysLogQuery.h
              LIBS ledra_client ledra_testserver Qt6::Widgets)
  add_dependencies(bench_forms Vorn_server)
endif()
