find_package(GTest REQUIRED)
include(GoogleTest)

# radixel_add_test(NAME SOURCES file... LIBRARIES lib... [LABELS label...] [ENVIRONMENT var=value...])
# One executable per test group; its GoogleTest cases become separate CTest tests.
function(radixel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
    radixel_set_warnings(${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
