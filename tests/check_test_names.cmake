# Fails when a test program's test names are not the same from one start to the next.
# ctest --rerun-failed, the timing history and anyone comparing two runs find a test by
# its name; a parameter without a name generator or a PrintTo puts the raw bytes of its
# value into the listing (pointers and padding included), which change with every start.
#   cmake -DPROGRAM=<test program> -P check_test_names.cmake
foreach(run first second)
  execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE ${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${status}")
  endif()
endforeach()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "${PROGRAM} lists other test names at each start:\n${first}\n---\n${second}")
endif()
string(REGEX MATCHALL "[^\n]*-byte object[^\n]*" dumps "${first}")
if(dumps)
  list(JOIN dumps "\n" lines)
  message(FATAL_ERROR "give these parameters a name generator and a PrintTo:\n${lines}")
endif()
