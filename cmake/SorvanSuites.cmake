# Script mode, run by CTest before the tests of one test executable (see sorvan_add_suites):
# lists the executable's GoogleTest suites and writes OUT, a CTest file with one test per
# suite, which runs that suite's tests in one process.
#   -D EXE=<test executable> -D OUT=<file to write> -D WORKDIR=<working folder>
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
# Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
# test lines are indented.
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ .#][^ .]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
      " ENVIRONMENT [=[QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0]=])\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
