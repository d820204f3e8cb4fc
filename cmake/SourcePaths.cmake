# The source tree's folders that tests and benchmarks read (the demo data, the game tests' golden
# files). The absolute paths are compiled into one generated file only, so that no other object
# depends on where the checkout lies and a compiler cache serves a clone at any path.
# Linking qd_source_paths gives QD_TEST_DATA_DIR, QD_TESTS_DIR and QD_BENCH_DATA_DIR as C strings.
configure_file(${CMAKE_CURRENT_LIST_DIR}/SourcePaths.cpp.in ${CMAKE_BINARY_DIR}/SourcePaths.cpp @ONLY)
add_library(qd_source_paths STATIC ${CMAKE_BINARY_DIR}/SourcePaths.cpp)
target_compile_options(qd_source_paths INTERFACE -include ${CMAKE_CURRENT_LIST_DIR}/SourcePaths.h)
target_compile_definitions(qd_source_paths INTERFACE
    QD_TEST_DATA_DIR=qd_source_paths::dataDir
    QD_BENCH_DATA_DIR=qd_source_paths::dataDir
    QD_TESTS_DIR=qd_source_paths::testsDir)
