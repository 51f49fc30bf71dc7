# The Windows packages, from the same installation: a portable zip with both programs and an
# NSIS installer in Russian (cmake/nsis/NSIS.template.in): the program's icon and artwork, the
# Start-menu entries «Radixel» and «Удалить Radixel», an entry in Programs and Features with
# icon, version, publisher, size and site, an option to put bin on the PATH, an uninstaller that
# takes all of it away again; for the user who runs it, or with /ALLUSERS for all users. The zip
# and the installed folder carry ПРОЧТИ.txt beside LICENSE.txt.
#   cpack -G ZIP     radixel-<version>-win64.zip
#   cpack -G NSIS    radixel-<version>-win64-setup.exe
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# A few Russian lines on what the two programs do, how to start them and where the help is, as
# Notepad reads them on any Windows: UTF-8 with its byte-order mark, CRLF line ends.
set(readme ${PROJECT_BINARY_DIR}/readme-ru.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/readme-ru.txt.in ${readme} @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${readme} DESTINATION . RENAME "ПРОЧТИ.txt")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Radixel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Radixel)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingWindowsNames.cmake)
# The installer script is ours; CPack fills in the files to install and remove.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)

set(CPACK_NSIS_PACKAGE_NAME Radixel)
set(CPACK_NSIS_DISPLAY_NAME Radixel)
# The Start-menu folder and its entries, named for a Russian desktop.
set(CPACK_RADIXEL_MENU_FOLDER Radixel)
set(CPACK_RADIXEL_MENU_APP Radixel)
set(CPACK_RADIXEL_MENU_UNINSTALL "Удалить Radixel")
# The marker a running Radixel holds: the installer and the uninstaller wait until it is closed.
set(CPACK_RADIXEL_INSTANCE_MARKER ${RADIXEL_INSTANCE_MARKER})
# The program the first entry and the finish page's check box start, in bin.
set(CPACK_NSIS_MUI_FINISHPAGE_RUN radixel.exe)
# Debian's NSIS makes 32-bit installers unless told otherwise; a 64-bit one installs to the
# 64-bit Program Files and runs where only 64-bit programs do (wine64).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# In place of "Nullsoft Install System" on the line above the buttons.
set(CPACK_RADIXEL_BRANDING_TEXT "Radixel ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${RADIXEL_RESOURCES_DIR}/icons/radixel.ico)
set(CPACK_NSIS_MUI_UNIICON ${RADIXEL_RESOURCES_DIR}/icons/radixel.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\radixel.exe")
set(CPACK_NSIS_URL_INFO_ABOUT ${RADIXEL_SITE_URL})

# The welcome and finish pages' picture, in place of NSIS's own: the icon on a light tint of its
# tile's colours, at the 164 x 314 pixels the pages leave it, as the 24-bit BMP they read.
set(wizard_bitmap ${PROJECT_BINARY_DIR}/nsis-wizard.bmp)
set(wizard_icon ${RADIXEL_RESOURCES_DIR}/icons/hicolor/128x128/apps/${RADIXEL_APP_ID}.png)
find_program(RADIXEL_IMAGEMAGICK_CONVERT convert REQUIRED)
execute_process(
    COMMAND ${RADIXEL_IMAGEMAGICK_CONVERT} -size 164x314 "gradient:#e8eaf6-#e0f2f1"
            ${wizard_icon} -gravity north -geometry +0+48 -composite
            -alpha off -type TrueColor BMP3:${wizard_bitmap}
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${wizard_bitmap})
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${wizard_bitmap})
