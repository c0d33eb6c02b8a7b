# Runs one automation script headless on a fresh data folder and checks its exit status and,
# optionally, its output. With THEN, the game is started again on the same folder, as a player
# restarting it, to play a second script that must pass as well.
#   cmake -DFURROW=... -DSCRIPT=... -DDATA=... -DEXPECT_EXIT=0 [-DEXPECT_OUTPUT=regex] [-DARGS=a;b]
#         [-DTHEN=second-script] [-DRUNNER=node;flags] -P run_script.cmake
function(play script expect_exit)
  execute_process(
    COMMAND ${RUNNER} "${FURROW}" --headless --script "${script}" --data-dir "${DATA}" ${ARGS}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message("${out}")
  if(NOT status EQUAL expect_exit)
    message(FATAL_ERROR "${script}: exit status ${status}, expected ${expect_exit}\n${err}")
  endif()
  if(DEFINED EXPECT_OUTPUT AND NOT out MATCHES "${EXPECT_OUTPUT}")
    message(FATAL_ERROR "${script}: output does not match '${EXPECT_OUTPUT}'")
  endif()
endfunction()

file(REMOVE_RECURSE "${DATA}")
play("${SCRIPT}" "${EXPECT_EXIT}")
if(THEN)
  play("${THEN}" 0)
endif()
