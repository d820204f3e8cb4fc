# The second compiler's check of the tests (scripts/build-gcc-tests, QD_TESTS_COMPILE_CHECK=ON): the
# tests run from the clang build, so the player's compiler only has to show that they compile
# without errors or warnings. A checked test target is a library of objects in the same batches as
# the real one, each source only parsed and checked (cmake/syntax-check), and nothing is linked.
#   qd_tests_compile_check(<target> <source>...)
function(qd_tests_compile_check target)
    add_library(${target} OBJECT ${ARGN})
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax-check)
    qd_unity(${target})
endfunction()
