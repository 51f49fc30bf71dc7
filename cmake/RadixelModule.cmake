# Modules of the program's own: shared libraries it loads the first time it needs them, so that a
# start loads only what the first window uses (platform/programmodule.h finds them). Installed in
# lib/radixel/modules, where a private module needs no ldconfig from the package's scripts;
# built beside the program, where the build tree's program looks as well.
set(RADIXEL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/radixel/modules)
file(RELATIVE_PATH RADIXEL_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/radixel/modules)

# radixel_program_module(TARGET FILE_NAME): the target, a shared library or a module, becomes
# lib<FILE_NAME>.so, exports only what it marks, and is installed with the others.
function(radixel_program_module target file_name)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${file_name}
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/src/app
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    install(TARGETS ${target} LIBRARY DESTINATION ${RADIXEL_MODULE_DIR})
endfunction()
