# Runs corpus targets of test_fuzz_corpus (EXE, FILTER) with TMPDIR at an empty folder of their
# own (TMP) and fails when the run leaves anything in it.
file(REMOVE_RECURSE "${TMP}")
file(MAKE_DIRECTORY "${TMP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${TMP}" "${EXE}"
                        "--gtest_filter=${FILTER}" RESULT_VARIABLE result)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${TMP}" "${TMP}/*")
file(REMOVE_RECURSE "${TMP}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the corpus run failed: ${result}")
endif()
if(left)
  message(FATAL_ERROR "left in the temporary folder: ${left}")
endif()
