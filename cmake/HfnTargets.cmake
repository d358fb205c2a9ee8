# Target helpers shared by the whole tree.

set(HFN_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(HFN_WERROR)
  list(APPEND HFN_WARNINGS -Werror)
endif()
if(HFN_SANITIZE)
  # Undefined behaviour stops the process, so the test that reaches it fails instead of printing.
  # GCC leaves the cast of an out-of-range double to an integer out of "undefined": named apart.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer)
  # Line tables are all the reports need; full debug information would make this build
  # several times the size of the plain one on disk.
  add_compile_options(-g1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow)
endif()

# jemalloc serves the viewer: what one of its threads frees, the others reuse, and the start-up
# of a large model peaks lower and draws sooner than with the C library's allocator.
if(HFN_JEMALLOC)
  find_library(HFN_JEMALLOC_LIBRARY jemalloc)
  if(NOT HFN_JEMALLOC_LIBRARY)
    message(FATAL_ERROR "jemalloc not found: install libjemalloc-dev, or configure with -DHFN_JEMALLOC=OFF")
  endif()
endif()

# Links jemalloc into the program target with its settings, where the build uses jemalloc.
function(hfn_use_jemalloc target)
  if(HFN_JEMALLOC)
    target_link_libraries(${target} PRIVATE ${HFN_JEMALLOC_LIBRARY})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:hfn_heap_configuration>)
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order,
# the ones named after FIRST before all others; "tests" only when tests are built.
function(hfn_add_subfolders)
  cmake_parse_arguments(A "" "" "FIRST" ${ARGN})
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REMOVE_ITEM children ${A_FIRST})
  foreach(child ${A_FIRST} ${children})
    if(child STREQUAL "tests" AND NOT HFN_BUILD_TESTS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

function(hfn_target_defaults target)
  target_compile_options(${target} PRIVATE ${HFN_WARNINGS})
  # The kit replaces the global allocation operators in the program and in every module.
  if(TARGET hfn_kit_operators)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE" OR kind STREQUAL "MODULE_LIBRARY")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:hfn_kit_operators>)
    endif()
  endif()
endfunction()

# hfn_add_library(name [STATIC|SHARED] SOURCES ... [INCLUDE dirs] [DEPS targets])
function(hfn_add_library name)
  cmake_parse_arguments(A "STATIC;SHARED" "" "SOURCES;INCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(kind SHARED)
  if(A_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  if(A_INCLUDE)
    target_include_directories(${name} PUBLIC ${A_INCLUDE})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  hfn_target_defaults(${name})
endfunction()

# hfn_add_module(target NAME <module name> SOURCES ... [DEPS ...])
# A module is a shared library opened by the kit loader by name: NAME "ObjKit" is
# built as <module dir>/ObjKit.so; a name with a platform extension ("IfcHub.dll",
# "ExLumisteDevice.sxv") is built under its base name.
function(hfn_add_module target)
  cmake_parse_arguments(A "" "NAME" "SOURCES;INCLUDE;DEPS" ${ARGN})
  if(NOT A_NAME)
    set(A_NAME ${target})
  endif()
  string(REGEX REPLACE "\\.(dll|sxv|sx|tx|drx|so|dylib)$" "" base ${A_NAME})
  add_library(${target} MODULE ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${A_INCLUDE})
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${base}
    LIBRARY_OUTPUT_DIRECTORY ${HFN_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  hfn_target_defaults(${target})
endfunction()

# hfn_add_executable(target SOURCES ... [DEPS ...])
function(hfn_add_executable target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  hfn_target_defaults(${target})
endfunction()

# hfn_add_test(target SOURCES ... [DEPS ...] [ENV VAR=value ...] [LABELS ...])
# One GoogleTest binary; each of its tests becomes a CTest test.
function(hfn_add_test target)
  if(NOT HFN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_DEPS} hfn_test_watchdog GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    HFN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HFN_SAMPLES_DIR="${HFN_SAMPLES_DIR}"
    HFN_SCHEMA_DIR="${HFN_SCHEMA_DIR}"
    HFN_CORPUS_DIR="${HFN_CORPUS_DIR}"
    HFN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    HFN_MODULE_DIR="${HFN_MODULE_DIR}")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  hfn_target_defaults(${target})
  # The test's own watchdog reads its time, to show its threads' stacks before ctest kills it.
  set(props TIMEOUT ${A_TIMEOUT} ENVIRONMENT "HFN_TEST_TIMEOUT=${A_TIMEOUT}")
  if(A_ENV)
    # The environment reaches both test discovery and every test run.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${A_ENV}")
  endif()
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${target}."
    PROPERTIES ${props})
endfunction()

# hfn_add_fuzz_target(name SOURCES ... LIBRARY lib CORPUS dir)
# With clang and HFN_FUZZ: a libFuzzer binary `name` with the library instrumented, which ctest
# runs once over the corpus (clang's AddressSanitizer also marks the locals a thrown error
# leaves as out of scope, which GCC's does not). Otherwise `name`_replay runs the entry over
# every file of the corpus, and ctest runs it.
function(hfn_add_fuzz_target name)
  cmake_parse_arguments(A "" "LIBRARY;CORPUS" "SOURCES" ${ARGN})
  if(HFN_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    hfn_add_executable(${name} SOURCES ${A_SOURCES} DEPS ${A_LIBRARY})
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${sanitizers})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer ${sanitizers})
    target_compile_options(${A_LIBRARY} PRIVATE -fsanitize=fuzzer-no-link ${sanitizers})
    target_link_options(${A_LIBRARY} INTERFACE -fsanitize=address,undefined)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    if(HFN_BUILD_TESTS)
      add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${A_CORPUS})
      set_tests_properties(${name}_corpus PROPERTIES ENVIRONMENT HFN_MODULE_PATH= TIMEOUT 300)
    endif()
  else()
    hfn_add_executable(${name}_replay
      SOURCES ${A_SOURCES} ${CMAKE_SOURCE_DIR}/modules/render-gles2/metafile/fuzz/FuzzReplayMain.cpp
      DEPS ${A_LIBRARY})
    target_include_directories(${name}_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    if(HFN_BUILD_TESTS)
      add_test(NAME ${name}_replay COMMAND ${name}_replay ${A_CORPUS})
    endif()
  endif()
endfunction()
