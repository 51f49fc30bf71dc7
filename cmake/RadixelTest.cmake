find_package(GTest REQUIRED)
include(GoogleTest)
if(RADIXEL_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Test)
endif()

set(RADIXEL_RUN_UNDER_X ${PROJECT_SOURCE_DIR}/tests/run_under_x.sh)

# radixel_add_test(<name> SOURCES file... LIBRARIES lib...
#                  [QTEST] [X11] [LABELS label...] [ENVIRONMENT var=value...]
#                  [LOCALES locale...] [TIMEOUT seconds])
# The one way a test program is added. A GoogleTest program (the default) becomes one CTest
# test per case. A Qt Test program (QTEST) is one CTest test, run on the offscreen platform;
# with LOCALES once per locale (<name>_<locale>), with X11 once more on a real X server with a
# window manager (<name>_x11), where frames and placement come from the window manager.
function(radixel_add_test name)
    cmake_parse_arguments(ARG "QTEST;X11" "TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT;LOCALES"
                          ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    if(NOT ARG_QTEST)
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
        radixel_set_warnings(${name})
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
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
    target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII)
    radixel_set_warnings(${name})
    set(offscreen ${ARG_ENVIRONMENT} QT_QPA_PLATFORM=offscreen)
    set(added)
    if(ARG_LOCALES)
        foreach(locale IN LISTS ARG_LOCALES)
            add_test(NAME ${name}_${locale} COMMAND ${name} ${platform_args})
            list(APPEND added ${name}_${locale})
            set_tests_properties(${name}_${locale} PROPERTIES LABELS "${ARG_LABELS}"
                TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${offscreen};LC_ALL=${locale}")
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name} ${platform_args})
        set(added ${name})
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "${offscreen}")
    endif()
    if(WIN32)
        # Under wine two window tests at once can hang each other (the desktop, the clipboard
        # and the message boxes are shared): one at a time, beside the other tests.
        set_tests_properties(${added} PROPERTIES RESOURCE_LOCK wine_desktop)
    endif()
    if(ARG_X11 AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND NOT WIN32)
        # Required, so that these tests cannot silently drop out.
        find_program(XVFB Xvfb REQUIRED)
        find_program(OPENBOX openbox REQUIRED)
        add_test(NAME ${name}_x11
            COMMAND ${RADIXEL_RUN_UNDER_X} $<TARGET_FILE:${name}> -platform xcb)
        set_tests_properties(${name}_x11 PROPERTIES LABELS "${ARG_LABELS};x11"
            TIMEOUT 90 ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
endfunction()
