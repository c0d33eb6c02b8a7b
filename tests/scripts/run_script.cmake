# Runs one automation script headless and checks its exit status and, optionally, its output.
#   cmake -DFURROW=... -DSCRIPT=... -DDATA=... -DEXPECT_EXIT=0 [-DEXPECT_OUTPUT=regex] [-DARGS=a;b]
#         [-DRUNNER=node;flags] -P run_script.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND ${RUNNER} "${FURROW}" --headless --script "${SCRIPT}" --data-dir "${DATA}" ${ARGS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL EXPECT_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}\n${err}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT out MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match '${EXPECT_OUTPUT}'")
endif()
