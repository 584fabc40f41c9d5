# Run after a test program is built: lists its cases and writes the ctest
# tests that run them in shards of about CASES_PER_SHARD (the program with
# GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX).
# Variables: PROGRAM, NAME (the tests' name before ".N/M"), WORKDIR, OUT,
# PROPERTIES (more test properties, "|" between the words).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${status}")
endif()
set(CASES_PER_SHARD 20)
string(REGEX MATCHALL "\n  [^\n]+" cases "\n${listed}")
list(LENGTH cases count)
math(EXPR shards "(${count} + ${CASES_PER_SHARD} - 1) / ${CASES_PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()
string(REPLACE "|" " " more "${PROPERTIES}")
set(text "")
math(EXPR last "${shards} - 1")
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  set(test "${NAME}.${number}/${shards}")
  string(APPEND text "add_test([=[${test}]=] [=[${PROGRAM}]=])\n")
  string(APPEND text "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=] "
                     "ENVIRONMENT \"GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}\" ${more})\n")
endforeach()
file(WRITE "${OUT}" "${text}")
