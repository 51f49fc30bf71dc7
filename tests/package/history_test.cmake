# The release history's reader and the changelog writer (packaging/changelog.cmake):
# the trailer's dates against date(1), a history of two releases written in Debian's
# order, and malformed histories stopped with a message.
#   cmake -DPACKAGING=<source>/packaging -DWORK=<dir> -P history_test.cmake
include(${PACKAGING}/changelog.cmake)
set(failures 0)
macro(expect what got expected)
    if(NOT "${got}" STREQUAL "${expected}")
        message(SEND_ERROR "${what}: got '${got}', expected '${expected}'")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

# Leap days, the turn of a century and of a year, both sides of March.
foreach(date 2026-12-24 2024-02-29 2024-03-01 2000-02-29 1900-03-01 2027-01-01 2026-01-10)
    radixel_rfc5322_date(${date} got)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${date} 12:00:00"
                    OUTPUT_VARIABLE expected
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    expect("date of ${date}" "${got}" "${expected}")
endforeach()

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/two "# comment\n\n1.1.0 2027-01-10\n  * Second.\n\n"
                       "1.0.0 2026-12-24\n  * First,\n    on two lines.\n")
radixel_debian_changelog(${WORK}/two pkg "A B <a@b.example>" text)
string(CONCAT expected
       "pkg (1.1.0) unstable; urgency=medium\n\n  * Second.\n\n"
       " -- A B <a@b.example>  Sun, 10 Jan 2027 12:00:00 +0000\n\n"
       "pkg (1.0.0) unstable; urgency=medium\n\n  * First,\n    on two lines.\n\n"
       " -- A B <a@b.example>  Thu, 24 Dec 2026 12:00:00 +0000\n")
expect("two releases" "${text}" "${expected}")

# Each malformed history, and the part of the message that names its fault.
set(cases
    "empty|\\# nothing\n|no entries"
    "no changes|1.0.0 2026-12-24\n|lists no changes"
    "item before a heading|  * Orphan.\n|not an entry heading"
    "unindented text|1.0.0 2026-12-24\nFirst.\n|not an entry heading"
    "date without day|1.0.0 2026-12\n  * First.\n|not an entry heading"
    "semicolon|1.0.0 2026-12-24\n  * One\\\\\\; two.\n|no semicolons")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 name)
    list(GET parts 1 history)
    list(GET parts 2 message)
    string(REPLACE "\\n" "\n" history "${history}")
    string(REPLACE "\\#" "#" history "${history}")
    string(REPLACE "\\;" ";" history "${history}")
    file(WRITE ${WORK}/bad "${history}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DHISTORY=${WORK}/bad -DPACKAGE=pkg -DMAINTAINER=m
                            -DGZIP=gzip -DOUT=${WORK}/bad.gz -P ${PACKAGING}/write-changelog.cmake
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    # CMake wraps its messages to the width of the path in them.
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    if(status EQUAL 0 OR NOT error MATCHES "${message}")
        message(SEND_ERROR "history '${name}' was not rejected with '${message}': ${error}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} history checks failed")
endif()
message(STATUS "history_test: dates, two releases and malformed histories as expected")
