if(LEDRA_BUILD_TESTS AND TARGET ledra_client)
  ledra_bench(bench_vouchers SOURCES ${CMAKE_CURRENT_LIST_DIR}/VoucherWindowBench.cpp ${PROJECT_SOURCE_DIR}/tests/client/ClientFixture.cpp
              LIBS ledra_client ledra_testserver Qt6::Widgets)
  add_dependencies(bench_vouchers Vorn_server)
endif()
