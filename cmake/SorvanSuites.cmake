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
# test lines are indented. A suite's cost is its number of tests: before CTest has timed a run
# it starts the costliest first, so that a large suite is not left to run alone at the end.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ .#][^ .]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("count_${suite}" 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR "count_${suite}" "${count_${suite}} + 1")
  endif()
endforeach()
set(content "")
foreach(suite IN LISTS suites)
  string(APPEND content
    "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
    " COST ${count_${suite}}"
    " ENVIRONMENT [=[QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0]=])\n")
endforeach()
file(WRITE "${OUT}" "${content}")
