# CPack runs this on the staged tree before it builds the package: it drops the .comment
# section (the compilers' version strings) from the programs and their libraries, as Debian's own
# tools do; strip keeps it.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
file(GLOB_RECURSE plugins ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/radixel/*.so)
list(APPEND programs ${plugins})
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_RADIXEL_OBJCOPY} --remove-section=.comment ${program}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CPACK_RADIXEL_OBJCOPY} could not drop .comment from ${program}")
    endif()
endforeach()
