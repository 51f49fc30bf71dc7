# Installation to the standard places and the Debian package built from it by CPack.
#   cmake --install <build> [--prefix /usr]       programs, icons, desktop entry, metainfo,
#                                                 manual pages, completion, copyright, changelog
#   cpack --config <build>/CPackConfig.cmake -G DEB
# Each directory installs its own programs and files; this adds the directories that hold
# what a distribution package carries besides the programs, and the package itself.

set(RADIXEL_MAINTAINER "${RADIXEL_PUBLISHER} <${RADIXEL_CONTACT_EMAIL}>")

# The release history comes first: it gives the manual pages their date.
add_subdirectory(packaging)
if(NOT WIN32)
    add_subdirectory(docs/man)
    add_subdirectory(completion)
endif()

set(CPACK_PACKAGE_NAME radixel)
set(CPACK_PACKAGE_VENDOR ${RADIXEL_PUBLISHER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Number conversion between bases 2 to 16")
# The long description as a text of its own, read whole by CPack, so that nothing in it is
# taken for CMake's list separator; CPack puts a blank before each line, and Debian wants them
# within 80 columns. scripts/check-package.sh reads it back from the package.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description)
set(CPACK_PACKAGE_HOMEPAGE_URL ${RADIXEL_SITE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# strip keeps the compiler's .comment section, which Debian's packages leave out.
set(CPACK_RADIXEL_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip-comment.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RADIXEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries come from the binaries (dpkg-shlibdeps). The window also needs what no
# binary links:
# - Qt's xcb platform plugin, which serves X11 and, through XWayland, Wayland desktops;
# - a font for the Verdana and Tahoma it asks for;
# - Qt's Russian texts (qtbase_ru.qm): the interface is Russian only, and without them
#   the fields' context menus and the message boxes' buttons are English. Qt itself only
#   recommends them, because other programs follow the user's language.
# The Wayland plugin is recommended: with it a Wayland desktop draws the window natively;
# without it the window runs through XWayland just as well. So is libXrandr, which the program
# loads only to tell an older XWayland by its outputs' names (for its keyboard layout).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland frame plugin, where built, uses Qt's private interfaces, which hold only within one
# Qt version: it needs the very QtWaylandClient and Qt base (Debian's qt6-base-abi) it was built
# against, whatever Debian revision.
if(RADIXEL_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")
    if(TARGET radixel_wayland_decoration)
        string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" qt_version "${RADIXEL_QTWAYLAND_VERSION}")
        math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
        set(qt_next "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch}~")
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
            ", libqt6waylandclient6 (>= ${qt_version}), libqt6waylandclient6 (<< ${qt_next})"
            ", qt6-base-abi (= ${Qt6Core_VERSION})")
    endif()
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libxrandr2")
endif()

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
endif()

include(CPack)
