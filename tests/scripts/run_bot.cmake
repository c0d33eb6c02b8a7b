# Lets the level bot play one level headless on a fresh store and passes when it won.
#   cmake -DFURROW=... -DLEVEL=n -DDATA=... [-DRUNNER=node;flags] -P run_bot.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND ${RUNNER} "${FURROW}" --headless --bot-level "${LEVEL}" --data-dir "${DATA}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
