# What an HTTPS request costs the frames that poll it, against the tests'
# local TLS server.
if(TARGET zumro_test_tls)
  zumro_bench(bench_engine_https SOURCES ${CMAKE_CURRENT_LIST_DIR}/https_bench.cpp
    LIBS zumro_https zumro_test_tls)
endif()
