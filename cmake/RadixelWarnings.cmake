# The compile flags of the project's own code, set here once: the warnings for each target (not
# for the third-party code it includes), and Qt's string rules for every target of the project.

# No implicit conversion between QString and 8-bit text either way: every conversion names its
# encoding (QString::fromUtf8, QLatin1StringView, toUtf8). Definitions of the project's source
# tree, so that each target gets them, Qt or not (without Qt they mean nothing).
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# Warnings are errors in every build of the project's own code, so that a new warning stops the
# build that brought it rather than scrolling past in a log.
option(RADIXEL_WARNINGS_AS_ERRORS "Treat the project's compiler warnings as errors" ON)

function(radixel_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
        if(RADIXEL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
        if(RADIXEL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
        # GCC 12 reports a memcpy overlap that cannot happen inside std::basic_string's
        # operator+ when _FORTIFY_SOURCE is on (GCC bug 105329); it stays a warning there.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=restrict)
        endif()
    endif()
endfunction()
