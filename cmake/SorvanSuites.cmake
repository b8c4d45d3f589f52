# Script mode, run by CTest before the tests of one test executable (see sorvan_add_suites):
# lists the executable's GoogleTest suites and writes OUT, a CTest file with one test per
# suite (or per part of a large suite), which runs those tests in one process.
#   -D EXE=<test executable> -D OUT=<file to write> -D WORKDIR=<working folder>
set(ENV{QT_QPA_PLATFORM} offscreen)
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
# test lines are indented. A suite of more than CHUNK tests becomes several CTest tests,
# Suite/1, Suite/2 ..., of up to CHUNK tests each, so that no process runs long enough to meet
# CTest's time-out on a busy machine (the sky windows' month tables). A test's cost is its
# number of tests: before CTest has timed a run it starts the costliest first.
set(CHUNK 5)
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ .#][^ .]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("tests_${suite}" "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    list(APPEND "tests_${suite}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(content "")
macro(add_chunk name filter count)
  string(APPEND content
    "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=]"
    " COST ${count}"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endmacro()
foreach(suite IN LISTS suites)
  list(LENGTH "tests_${suite}" count)
  if(count LESS_EQUAL CHUNK)
    add_chunk("${suite}" "${suite}.*" ${count})
    continue()
  endif()
  set(part 0)
  set(filter "")
  set(inpart 0)
  foreach(test IN LISTS "tests_${suite}")
    if(filter STREQUAL "")
      set(filter "${test}")
    else()
      string(APPEND filter ":${test}")
    endif()
    math(EXPR inpart "${inpart} + 1")
    if(inpart EQUAL CHUNK)
      math(EXPR part "${part} + 1")
      add_chunk("${suite}/${part}" "${filter}" ${inpart})
      set(filter "")
      set(inpart 0)
    endif()
  endforeach()
  if(inpart GREATER 0)
    math(EXPR part "${part} + 1")
    add_chunk("${suite}/${part}" "${filter}" ${inpart})
  endif()
endforeach()
file(WRITE "${OUT}" "${content}")
