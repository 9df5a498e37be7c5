if(ZUMRO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZUMRO_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

# Flags every target of the game gets. Stored solutions and the cave of the
# day depend on identical floating-point results everywhere, so no fused
# multiply-add contraction and never fast-math.
function(zumro_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  if(ZUMRO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZUMRO_FUZZ)
    # libFuzzer needs coverage from every library a fuzz target reaches.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address)
  endif()
  if(ZUMRO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${ZUMRO_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${ZUMRO_SANITIZE})
    # Every program, the game itself included (tests run it), keeps its
    # shared libraries mapped so their leaks can be named (tests/sanitize/).
    get_target_property(_type ${target} TYPE)
    if(ZUMRO_SANITIZE MATCHES "address" AND _type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitize/keep_libraries.cpp)
    endif()
    if(ZUMRO_SANITIZE MATCHES "undefined")
      # A finding must fail the test, not scroll past in its log.
      target_compile_options(${target} PRIVATE -fno-sanitize-recover=undefined)
    endif()
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# zumro_test(name LABEL folder SOURCES a.cpp b.cpp LIBS lib...)
function(zumro_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  zumro_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Sanitizer builds: known findings of system libraries are suppressed
  # (tests/sanitize/), so whatever is still reported is ours.
  set(_sanitize_env "")
  if(ZUMRO_SANITIZE MATCHES "address")
    set(_sanitize_env ENVIRONMENT_MODIFICATION
      "LSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp")
  elseif(ZUMRO_SANITIZE MATCHES "thread")
    set(_sanitize_env ENVIRONMENT_MODIFICATION
      "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/tsan.supp")
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} ${_sanitize_env}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zumro_bench(name SOURCES a.cpp LIBS lib...)
function(zumro_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  zumro_target(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
