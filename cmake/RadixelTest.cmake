find_package(GTest REQUIRED)
include(GoogleTest)
if(RADIXEL_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Test)
endif()

set(RADIXEL_RUN_UNDER_X ${PROJECT_SOURCE_DIR}/tests/run_under_x.sh)

# Every test carries one stage label, so that `ctest -L <stage>` runs one stage alone; the
# other labels say which part is tested (engine, cli, x11, ...).
set(RADIXEL_TEST_STAGES unit gui e2e package sanitizers valgrind fuzz stress windows)
# A build tree that is a stage of its own (the sanitizers, the Windows build) labels all of its
# tests with it too.
set(RADIXEL_TEST_LABELS "" CACHE STRING "Labels given to every test of this build tree")
if(RADIXEL_TEST_LABELS)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY LABELS ${RADIXEL_TEST_LABELS})
endif()

# The engine's tests once more under valgrind, and the stress scripts: in a plain native build
# only (valgrind cannot run a sanitized program, and the stress limits are set for a release build).
set(radixel_plain_native ON)
if(CMAKE_CROSSCOMPILING OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(radixel_plain_native OFF)
endif()
option(RADIXEL_TEST_VALGRIND "Run the tests marked VALGRIND under valgrind as well" ${radixel_plain_native})
option(RADIXEL_TEST_STRESS "Add the stress tests (tests/stress)" ${radixel_plain_native})
if(RADIXEL_TEST_VALGRIND)
    # Required, so that these tests cannot silently drop out.
    find_program(VALGRIND valgrind REQUIRED)
endif()
# Shards of a program run under valgrind, each a test of its own that ctest runs beside the
# others: valgrind runs a program on one core, many times slower.
set(RADIXEL_VALGRIND_SHARDS 4 CACHE STRING "Shards of each program run under valgrind")

# The labels of a test: the ones given, its default stage when none of them is a stage.
function(radixel_test_labels out default_stage)
    set(labels ${ARGN})
    set(staged FALSE)
    foreach(label IN LISTS labels)
        if(label IN_LIST RADIXEL_TEST_STAGES)
            set(staged TRUE)
        endif()
    endforeach()
    if(NOT staged)
        list(PREPEND labels ${default_stage})
    endif()
    set(${out} ${labels} PARENT_SCOPE)
endfunction()

# The test scripts read the project's facts from the build tree (scripts/lib/facts.sh).
set(radixel_test_facts RADIXEL_FACTS=${RADIXEL_FACTS_FILE})

# radixel_add_test(<name> SOURCES file... LIBRARIES lib...
#                  [QTEST] [X11] [VALGRIND] [LABELS label...]
#                  [ENVIRONMENT var=value...]
#                  [LOCALES locale...] [TIMEOUT seconds])
# radixel_add_test(<name> COMMAND command [arg...] [LAUNCHER command [arg...]]
#                  [LABELS label...] [ENVIRONMENT var=value...] [TIMEOUT seconds] [RUN_SERIAL]
#                  [PROPERTIES property value...])
# The one way a test is added.
#
# With SOURCES it builds a test program. A GoogleTest program (the default) becomes one CTest
# test per case, stage unit. A Qt Test program (QTEST) is one CTest test, stage gui, run on the
# offscreen platform; with LOCALES once per locale (<name>_<locale>), with X11 once more on a
# real X server with a window manager (<name>_x11), where frames and placement come from the
# window manager. VALGRIND runs the program once more under valgrind, in shards
# (<name>_valgrind_<n>, stage valgrind).
#
# With COMMAND it runs a command (a script, a cmake -P check), stage unit unless a stage label is
# given; LAUNCHER goes in front of it (bash for a script, say), PROPERTIES are set as they stand.
function(radixel_add_test name)
    cmake_parse_arguments(ARG "QTEST;X11;VALGRIND;RUN_SERIAL" "TIMEOUT"
                          "SOURCES;LIBRARIES;LABELS;ENVIRONMENT;LOCALES;COMMAND;LAUNCHER;PROPERTIES"
                          ${ARGN})
    if(ARG_COMMAND)
        radixel_test_labels(labels unit ${ARG_LABELS})
        set(environment ${ARG_ENVIRONMENT} ${radixel_test_facts})
        add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} ${ARG_COMMAND})
        set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}"
            ${ARG_PROPERTIES})
        radixel_require_fixtures(${name})
        if(ARG_TIMEOUT)
            set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
        endif()
        if(ARG_RUN_SERIAL)
            set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
        endif()
        return()
    endif()

    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    # The windows' printing and SVG, which the program loads from beside itself, linked in; kept
    # though no symbol of it is named (the windows' one reference to it is weak).
    if("radixel_gui" IN_LIST ARG_LIBRARIES AND NOT WIN32)
        list(APPEND ARG_LIBRARIES -Wl,--no-as-needed radixel_printing -Wl,--as-needed)
    endif()
    if(NOT ARG_QTEST)
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
        radixel_set_warnings(${name})
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
        # gtest_discover_tests keeps only the first item of a list property; the labels and the
        # environment are set on the discovered cases (the list <name>_TESTS) by a file of our
        # own that ctest reads after the discovered ones.
        radixel_test_labels(labels unit ${ARG_LABELS})
        set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
        file(WRITE ${properties_file}
            "if(${name}_TESTS)\n"
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
            "    LABELS [==[${labels}]==] ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
        if(RADIXEL_TEST_FIXTURES)
            file(APPEND ${properties_file}
                "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
                "    FIXTURES_REQUIRED [==[${RADIXEL_TEST_FIXTURES}]==])\n")
        endif()
        file(APPEND ${properties_file} "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
        if(ARG_VALGRIND AND RADIXEL_TEST_VALGRIND)
            radixel_add_valgrind_test(${name} "${ARG_LABELS}" "${ARG_ENVIRONMENT}")
        endif()
        return()
    endif()

    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test)
    set(platform_args)
    if(WIN32)
        # A static Qt has only the plugins a program imports; the tests run on this one. It is
        # named on the command line too: wine does not hand QT_* variables to the program.
        qt_import_plugins(${name} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        set(platform_args -platform offscreen)
    endif()
    radixel_set_warnings(${name})
    radixel_test_labels(labels gui ${ARG_LABELS})
    set(offscreen ${ARG_ENVIRONMENT} QT_QPA_PLATFORM=offscreen)
    set(added)
    if(ARG_LOCALES)
        foreach(locale IN LISTS ARG_LOCALES)
            add_test(NAME ${name}_${locale} COMMAND ${name} ${platform_args})
            list(APPEND added ${name}_${locale})
            set_tests_properties(${name}_${locale} PROPERTIES LABELS "${labels}"
                TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${offscreen};LC_ALL=${locale}")
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name} ${platform_args})
        set(added ${name})
        set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "${offscreen}")
    endif()
    radixel_require_fixtures(${added})
    if(WIN32)
        # Under wine two window tests at once can hang each other (the desktop, the clipboard
        # and the message boxes are shared): one at a time, beside the other tests.
        set_tests_properties(${added} PROPERTIES RESOURCE_LOCK wine_desktop)
    endif()
    if(ARG_X11 AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND NOT WIN32)
        # Required, so that these tests cannot silently drop out.
        find_program(XVFB Xvfb REQUIRED)
        find_program(OPENBOX openbox REQUIRED)
        radixel_add_test(${name}_x11
            COMMAND $<TARGET_FILE:${name}> -platform xcb
            LAUNCHER ${RADIXEL_RUN_UNDER_X}
            LABELS ${labels} x11
            TIMEOUT 90
            ENVIRONMENT ${ARG_ENVIRONMENT})
    endif()
endfunction()

# The fixtures every test of the tree needs (RADIXEL_TEST_FIXTURES: the Windows build's
# wineserver), set on the tests named.
function(radixel_require_fixtures)
    if(RADIXEL_TEST_FIXTURES)
        set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED "${RADIXEL_TEST_FIXTURES}")
    endif()
endfunction()

# The GoogleTest program <name> under valgrind, split into shards with GoogleTest's own
# sharding; any error, or a leak that is not still reachable, fails the shard.
function(radixel_add_valgrind_test name labels environment)
    math(EXPR last "${RADIXEL_VALGRIND_SHARDS} - 1")
    foreach(shard RANGE ${last})
        radixel_add_test(${name}_valgrind_${shard}
            COMMAND $<TARGET_FILE:${name}> --gtest_brief=1
            LAUNCHER ${VALGRIND} -q --error-exitcode=1 --leak-check=full
                     --errors-for-leak-kinds=definite,indirect,possible
            LABELS valgrind ${labels}
            ENVIRONMENT ${environment} GTEST_TOTAL_SHARDS=${RADIXEL_VALGRIND_SHARDS}
                        GTEST_SHARD_INDEX=${shard}
            TIMEOUT 900)
    endforeach()
endfunction()
