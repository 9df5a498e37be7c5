# The HTTPS client against a TLS server the test starts on 127.0.0.1 (plain
# OpenSSL, certificates made at test time), and the link check.
find_package(OpenSSL REQUIRED)
add_library(zumro_test_tls STATIC ${CMAKE_CURRENT_LIST_DIR}/tls_test_server.cpp)
zumro_target(zumro_test_tls)
target_link_libraries(zumro_test_tls PUBLIC OpenSSL::SSL OpenSSL::Crypto)

zumro_test(test_engine_https LABEL engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/https_test.cpp
  LIBS zumro_https zumro_test_tls)
