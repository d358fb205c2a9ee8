# Configures SOURCE_DIR again through a link at WORK_DIR/<run>/fuzz/tests/bench/src: the
# folders the build leaves out of its sources ("fuzz", "tests", "bench") are matched within
# the source tree only, so every target still finds its sources.
string(RANDOM LENGTH 10 run)
set(root "${WORK_DIR}/run-${run}")
set(source "${root}/fuzz/tests/bench/src")
file(MAKE_DIRECTORY "${root}/fuzz/tests/bench")
file(CREATE_LINK "${SOURCE_DIR}" "${source}" SYMBOLIC)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${source} -B ${root}/build -G ${GENERATOR} -DHFN_BUILD_TESTS=OFF -DHFN_BUILD_VIEWER=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${root}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring from ${source} failed:\n${errors}")
endif()
message(STATUS "configured from ${source}")
