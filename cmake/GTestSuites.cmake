# One CTest test per GoogleTest suite, each running its suite's cases in one process. Starting a
# sanitized test executable costs about a second of CPU before any test runs; one start per case
# spent most of a two-core test run on starts alone.
#   qd_gtest_suites(<target> <seconds per case>)
# The suites are listed after each build of the target (as gtest_discover_tests does); a suite's
# time limit is the per-case limit times its number of cases.
set(QD_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)

function(qd_gtest_suites target seconds_per_case)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${list_file}
                -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D SECONDS_PER_CASE=${seconds_per_case}
                -P ${QD_GTEST_SUITES_SCRIPT}
        BYPRODUCTS ${list_file}
        VERBATIM)
    file(WRITE ${include_file}
        "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
