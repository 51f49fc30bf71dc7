# Installation to the standard places and the Debian package built from it by CPack.
#   cmake --install <build> [--prefix /usr]       binaries, icons, desktop entry, metainfo
#   cpack --config <build>/CPackConfig.cmake -G DEB
# Each directory installs its own programs and files; this adds the licence and the package.

if(NOT WIN32)
    # Debian keeps the licence under the package's name.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/radixel
            RENAME copyright)
endif()

set(CPACK_PACKAGE_NAME radixel)
set(CPACK_PACKAGE_VENDOR "Radixel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Number conversion between bases 2 to 16")
set(CPACK_PACKAGE_DESCRIPTION
    "Radixel converts a number, with an optional fractional part after a comma, from one\n"
    "positional numeral system (base 2 to 16) to another. A Qt window with a Russian\n"
    "interface and the command-line tool radixel-convert.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${RADIXEL_SITE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Radixel developers <maintainers@radixel.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries come from the binaries; the window also needs Qt's platform plugins, which no
# binary links, and a font for the Verdana and Tahoma it asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(RADIXEL_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
endif()

include(CPack)
