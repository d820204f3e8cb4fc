# One CTest test per group of neighbouring GoogleTest suites, each group's cases in one process.
# Starting a sanitized test executable costs about a second of CPU before any test runs (loading the
# instrumented shared libraries): one start per case, then one per suite, spent much of a two-core
# test run on starts alone.
#   qd_gtest_suites(<target> <seconds per case>)
# The suites are listed after each build of the target (as gtest_discover_tests does) and grouped in
# their listed order, a group closing once it holds QD_GTEST_CASES_PER_GROUP cases. A group's time
# limit is the per-case limit times its number of cases, at most QD_GTEST_MAX_GROUP_SECONDS.
# One suite alone: <target> --gtest_filter='Suite.*' in the test's build folder.
set(QD_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)
set(QD_GTEST_CASES_PER_GROUP 40)
set(QD_GTEST_MAX_GROUP_SECONDS 1200)

function(qd_gtest_suites target seconds_per_case)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${list_file}
                -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D SECONDS_PER_CASE=${seconds_per_case}
                -D CASES_PER_GROUP=${QD_GTEST_CASES_PER_GROUP}
                -D MAX_GROUP_SECONDS=${QD_GTEST_MAX_GROUP_SECONDS}
                -P ${QD_GTEST_SUITES_SCRIPT}
        BYPRODUCTS ${list_file}
        VERBATIM)
    # A change of the grouping relinks the target, which lists its groups again.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QD_GTEST_SUITES_SCRIPT}
                 ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    file(WRITE ${include_file}
        "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
