# Run by qd_gtest_suites after a build: lists the executable's suites into OUT, a CTest file of one
# test per group of neighbouring suites (about CASES_PER_GROUP cases each).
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
        # Disabled cases run only when asked for by name; so do the suites that need a process of
        # their own ("...InOwnProcess", as tests/CMakeLists.txt runs them).
        if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_|/DISABLED_|InOwnProcess$")
            math(EXPR cases_${suite} "${cases_${suite}} + 1")
        endif()
    endif()
endforeach()

# A group is named after its executable and its suites ("game_tests:Walking,PathSearch"), so that
# `ctest -R Walking` still finds it; its filter runs exactly those suites.
set(script "")
function(qd_add_suite_group)
    if(NOT group_suites)
        return()
    endif()
    get_filename_component(exe_name ${EXE} NAME_WE)
    list(JOIN group_suites "," joined)
    set(name "${exe_name}:${joined}")
    list(TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
    math(EXPR limit "${group_cases} * ${SECONDS_PER_CASE}")
    if(limit GREATER MAX_GROUP_SECONDS)
        set(limit ${MAX_GROUP_SECONDS})
    endif()
    string(APPEND script
        "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT ${limit} WORKING_DIRECTORY [=[${WORKDIR}]=])\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

set(group_suites)
set(group_cases 0)
foreach(suite IN LISTS suites)
    if(cases_${suite} GREATER 0)
        list(APPEND group_suites ${suite})
        math(EXPR group_cases "${group_cases} + ${cases_${suite}}")
        if(group_cases GREATER_EQUAL CASES_PER_GROUP)
            qd_add_suite_group()
            set(group_suites)
            set(group_cases 0)
        endif()
    endif()
endforeach()
qd_add_suite_group()
file(WRITE ${OUT} "${script}")
