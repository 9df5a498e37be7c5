# zumro_https: HTTPS GET requests on libcurl, picked up by a poll each
# frame, and opening https links with the system's handler (engine/https,
# engine/links).
find_package(CURL 7.87 REQUIRED)
add_library(zumro_https STATIC
  ${CMAKE_CURRENT_LIST_DIR}/https.cpp
  ${CMAKE_CURRENT_LIST_DIR}/links.cpp)
zumro_target(zumro_https)
find_package(Threads REQUIRED)
target_link_libraries(zumro_https PUBLIC zumro_engine PRIVATE CURL::libcurl Threads::Threads)
