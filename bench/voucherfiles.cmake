if(LEDRA_BUILD_TESTS AND TARGET ledra_client)
  ledra_bench(bench_voucherfiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/VoucherFilesBench.cpp ${PROJECT_SOURCE_DIR}/tests/client/ClientFixture.cpp
              LIBS ledra_client ledra_testserver Qt6::Widgets)
  add_dependencies(bench_voucherfiles Vorn_server)
endif()
