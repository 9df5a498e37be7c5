# zumro_updater: the update check (scripts/updater) over the engine's HTTPS
# client.
#
# Two resource files are written beside the executable at configure time:
#  - build_info.json: this build's number and name (ZUMRO_BUILD_CODE,
#    ZUMRO_BUILD_NAME);
#  - update_config.json: the check address, only when ZUMRO_UPDATE_URL is
#    set (an https address). Without it no file is written, and one left by
#    an earlier configuration is removed: a build ships no check address
#    unless one is configured.
find_package(nlohmann_json REQUIRED)
add_library(zumro_updater STATIC ${CMAKE_CURRENT_LIST_DIR}/updater.cpp)
zumro_target(zumro_updater)
target_link_libraries(zumro_updater PUBLIC zumro_engine zumro_https PRIVATE zumro_assets nlohmann_json::nlohmann_json)

set(ZUMRO_BUILD_CODE "1" CACHE STRING "This build's number, a whole number (build_info.json)")
set(ZUMRO_BUILD_NAME "0.1" CACHE STRING "This build's version name, shown to the player (build_info.json)")
set(ZUMRO_UPDATE_URL "" CACHE STRING "The update check address, an https address; empty: no update check")
if(NOT ZUMRO_BUILD_CODE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ZUMRO_BUILD_CODE must be a whole number, not '${ZUMRO_BUILD_CODE}'")
endif()
if(NOT ZUMRO_BUILD_NAME MATCHES "^[A-Za-z0-9 ._+-]*$")
  message(FATAL_ERROR "ZUMRO_BUILD_NAME may hold letters, digits, blanks and . _ + - only")
endif()
string(JSON _build_info SET "{}" code "${ZUMRO_BUILD_CODE}")
string(JSON _build_info SET "${_build_info}" name "\"${ZUMRO_BUILD_NAME}\"")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/build_info.json CONTENT "${_build_info}\n")
if(ZUMRO_UPDATE_URL STREQUAL "")
  file(REMOVE ${PROJECT_BINARY_DIR}/update_config.json)
else()
  if(NOT ZUMRO_UPDATE_URL MATCHES "^https://[!-~]+$")
    message(FATAL_ERROR "ZUMRO_UPDATE_URL must be an https address without blanks, not '${ZUMRO_UPDATE_URL}'")
  endif()
  string(REPLACE "\\" "\\\\" _url "${ZUMRO_UPDATE_URL}")
  string(REPLACE "\"" "\\\"" _url "${_url}")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/update_config.json CONTENT "{\"url\":\"${_url}\"}\n")
endif()
