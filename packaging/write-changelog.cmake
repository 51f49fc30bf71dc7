# Writes the Debian changelog from the release history and compresses it as Debian
# wants (gzip -9n: no name, no time stamp, so the package is reproducible).
#   cmake -DHISTORY=... -DPACKAGE=... -DMAINTAINER=... -DGZIP=... -DOUT=... -P write-changelog.cmake
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

radixel_debian_changelog(${HISTORY} ${PACKAGE} "${MAINTAINER}" changelog)
get_filename_component(dir ${OUT} DIRECTORY)
set(plain ${dir}/changelog)
file(WRITE ${plain} "${changelog}")
execute_process(COMMAND ${GZIP} -9n -c ${plain} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GZIP} failed on ${plain}")
endif()
