# Runs the probe with two seconds given: the watchdog must stop it after one, naming the test, with
# the stacks of its threads (or gdb's word that it is missing or may not attach) in its output.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HFN_TEST_TIMEOUT=2 ${PROBE}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 50)
if(NOT result EQUAL 124)
  message(FATAL_ERROR "the probe ended with ${result}, not the watchdog's 124:\n${out}")
endif()
if(NOT out MATCHES "WatchdogProbe.OutlivesItsTime: stopped by the test watchdog")
  message(FATAL_ERROR "the watchdog did not say which test it stopped:\n${out}")
endif()
# Where gdb is missing, or may not attach (a container without ptrace), it says so instead.
if(NOT out MATCHES "Thread 1 .*OutlivesItsTime" AND NOT out MATCHES "gdb could not be started"
   AND NOT out MATCHES "ptrace: Operation not permitted")
  message(FATAL_ERROR "no stack of the probe's threads:\n${out}")
endif()
