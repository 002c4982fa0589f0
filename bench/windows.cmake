if(LEDRA_BUILD_TESTS AND TARGET ledra_client)
  ledra_bench(bench_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/YearWindowsBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/YearOfBusiness.cpp
              ${PROJECT_SOURCE_DIR}/tests/client/ClientFixture.cpp
              LIBS ledra_client ledra_yearscenario ledra_testserver Qt6::Widgets)
  add_dependencies(bench_windows Vorn_server)
endif()
