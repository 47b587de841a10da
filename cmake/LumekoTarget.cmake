# Flags every target of ours gets. Physics must give the same bits on every build, so
# no contraction into fused multiply-add, no -march=native, no fast-math.
add_library(lumeko_flags INTERFACE)
target_compile_options(lumeko_flags INTERFACE
  -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
# Warnings stop the build in CI and in the README's test command. Off by default: a packager's compiler
# may warn where ours does not (GCC 12 at -O3 warns falsely inside libstdc++'s string code).
if(LUMEKO_WERROR)
  target_compile_options(lumeko_flags INTERFACE -Werror)
endif()
# The sanitizer and fuzz builds keep LUMEKO_ASSERT on whatever their build type (platform/engine/Assert.h).
if(LUMEKO_SANITIZE OR LUMEKO_FUZZ)
  target_compile_definitions(lumeko_flags INTERFACE LUMEKO_ASSERTS)
endif()
if(LUMEKO_SANITIZE)
  target_compile_options(lumeko_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(lumeko_flags INTERFACE -fsanitize=address,undefined)
endif()
# What the sanitizer runtimes are told in every test run: the third-party leaks listed (with why) in
# tests/quality/lsan.supp are not ours. scripts/test.sh exports the same for tests added with add_test.
set(LUMEKO_TEST_ENV "SDL_VIDEODRIVER=dummy" "SDL_AUDIODRIVER=dummy")
if(LUMEKO_SANITIZE OR LUMEKO_FUZZ)
  list(APPEND LUMEKO_TEST_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/quality/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
endif()
if(LUMEKO_FUZZ)
  # Undefined behaviour must stop the run, or libFuzzer would never see it as a crash.
  target_compile_options(lumeko_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(lumeko_flags INTERFACE -fsanitize=address,undefined)
endif()

# lumeko_library(name SOURCES... DEPS... [ALONE sources...]): one library target per source folder. With
# LUMEKO_BATCHED its .cpp files are compiled eight at a time, each batch one generated source that includes
# them in order (rewritten only when its list changes, so an edit recompiles its batch alone); the ALONE
# ones keep an object of their own.
set(LUMEKO_BATCH_SIZE 8)
function(lumeko_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;ALONE" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(LUMEKO_BATCHED)
    set(sources "")
    set(batch "")
    set(count 0)
    set(index 0)
    foreach(source IN LISTS ARG_SOURCES)
      if(source IN_LIST ARG_ALONE OR NOT source MATCHES "\\.cpp$")
        list(APPEND sources ${source})
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE)
      string(APPEND batch "#include \"${path}\"\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL LUMEKO_BATCH_SIZE)
        lumeko_write_batch(${name} ${index} "${batch}" sources)
        set(batch "")
        set(count 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
    if(count GREATER 0)
      lumeko_write_batch(${name} ${index} "${batch}" sources)
    endif()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC lumeko_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Writes batch `index` of library `name` and adds it to the list named by `out`.
function(lumeko_write_batch name index content out)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${index}.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${content}" @ONLY)
  set(${out} ${${out}} "${file}" PARENT_SCOPE)
endfunction()

find_program(LUMEKO_ENV_PROGRAM env REQUIRED)

# lumeko_test(name SOURCES... DEPS... [SLOW] [SLOW_TESTS gtest-pattern...]): a GoogleTest program whose tests
# CTest lists one by one. Tests that play the whole content (every level, a chapter, hundreds of kills) carry
# the label `slow`, so that `ctest -LE slow` runs a folder's tests in about a second while editing: SLOW for
# the whole program, SLOW_TESTS for some of its tests (GoogleTest patterns such as `Suite.Name`).
function(lumeko_test name)
  cmake_parse_arguments(ARG "SLOW" "" "SOURCES;DEPS;SLOW_TESTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lumeko_flags ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LUMEKO_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
    LUMEKO_CONTENT_DIR="${LUMEKO_CONTENT_DIR}"
    LUMEKO_DEVCONTENT_DIR="${LUMEKO_DEVCONTENT_DIR}"
    LUMEKO_CONFIG_DIR="${LUMEKO_CONFIG_DIR}"
    LUMEKO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The test environment goes through `env`: GoogleTest's discovery writes a list-valued property out as
  # separate words, so as ENVIRONMENT only its first entry (the video driver) reached the tests, and neither
  # the audio driver nor the sanitizers' options did.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR "${LUMEKO_ENV_PROGRAM};${LUMEKO_TEST_ENV}")
  if(ARG_SLOW)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS slow)
  elseif(ARG_SLOW_TESTS)
    list(JOIN ARG_SLOW_TESTS ":" slow)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}" PROPERTIES LABELS slow)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
