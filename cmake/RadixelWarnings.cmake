# The compile flags of the project's own code, set here once: the warnings for each target (not
# for the third-party code it includes), and Qt's string rules for every target of the project.

# No implicit conversion between QString and 8-bit text either way: every conversion names its
# encoding (QString::fromUtf8, QLatin1StringView, toUtf8). Definitions of the project's source
# tree, so that each target gets them, Qt or not (without Qt they mean nothing).
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

function(radixel_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
    endif()
endfunction()
