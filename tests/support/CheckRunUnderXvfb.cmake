# The X wrapper runs a command once on a display of its own and passes its status on: a test
# that fails must fail its entry, not be run again until it passes. Only a server that does
# not start is tried again, and then the command does not run at all.
set(count_file ${WORK}/runs)
set(probe "d=\${DISPLAY#:}; test -S /tmp/.X11-unix/X\$d && echo run >> '${count_file}'")

file(REMOVE ${count_file})
execute_process(COMMAND ${WRAPPER} bash -c "${probe}; exit 3"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 50)
if(NOT result EQUAL 3)
  message(FATAL_ERROR "the wrapper ended with ${result}, not the command's 3:\n${out}")
endif()
file(STRINGS ${count_file} runs)
list(LENGTH runs run_count)
if(NOT run_count EQUAL 1)
  message(FATAL_ERROR "the command ran ${run_count} times on a live display, not once:\n${out}")
endif()

file(REMOVE ${count_file})
execute_process(COMMAND ${WRAPPER} -s "-screen 0 not-a-size" bash -c "${probe}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 50)
string(REGEX MATCHALL "did not start" attempts "${out}")
list(LENGTH attempts attempt_count)
if(result EQUAL 0 OR EXISTS ${count_file} OR NOT attempt_count EQUAL 3)
  message(FATAL_ERROR "a server that cannot start was not tried three times and failed "
                      "(${result}, ${attempt_count} attempts):\n${out}")
endif()
