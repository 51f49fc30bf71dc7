# The Windows packages, from the same installation: a portable zip with both programs and an
# NSIS installer (Start-menu shortcut with the icon, an entry in Programs and Features with the
# version, an uninstaller).
#   cpack -G ZIP     radixel-<version>-win64.zip
#   cpack -G NSIS    radixel-<version>-win64-setup.exe
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Radixel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Radixel)
# A Start-menu shortcut "Radixel" to bin\radixel.exe, whose icon it shows.
set(CPACK_PACKAGE_EXECUTABLES radixel Radixel)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingWindowsNames.cmake)

set(CPACK_NSIS_PACKAGE_NAME Radixel)
set(CPACK_NSIS_DISPLAY_NAME Radixel)
# Debian's NSIS makes 32-bit installers unless told otherwise; a 64-bit one installs to the
# 64-bit Program Files and runs where only 64-bit programs do (wine64).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${RADIXEL_RESOURCES_DIR}/icons/radixel.ico)
set(CPACK_NSIS_MUI_UNIICON ${RADIXEL_RESOURCES_DIR}/icons/radixel.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\radixel.exe")
set(CPACK_NSIS_URL_INFO_ABOUT ${RADIXEL_SITE_URL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
