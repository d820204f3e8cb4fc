# Run by qd_gtest_suites after a build: lists the executable's suites into OUT, a CTest file.
execute_process(COMMAND ${EXE} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
                TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
    # "Suite." (with "  # TypeParam = ..." after a typed suite) opens a suite; "  Case" lines follow.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(cases_${suite} 0)
    elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
        # Disabled cases run only when asked for by name (as tests/CMakeLists.txt does).
        if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
            math(EXPR cases_${suite} "${cases_${suite}} + 1")
        endif()
    endif()
endforeach()
set(script "")
foreach(suite IN LISTS suites)
    if(cases_${suite} GREATER 0)
        math(EXPR limit "${cases_${suite}} * ${SECONDS_PER_CASE}")
        string(APPEND script
            "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${limit} WORKING_DIRECTORY [=[${WORKDIR}]=])\n")
    endif()
endforeach()
file(WRITE ${OUT} "${script}")
