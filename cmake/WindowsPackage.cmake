# The Windows installer, lurrin-<version>-win64.exe (cpack -G NSIS, Debian's nsis), and the bare
# program in a ZIP beside it (cpack -G ZIP). The installer puts lurrin.exe into
# Program Files\LURRIN with a Start-menu entry and an uninstaller, registered under Apps.

# One folder, as Windows programs are laid out: the program, its licence and its notes.
install(TARGETS lurrin RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME LURRIN)
set(CPACK_PACKAGE_VENDOR "The Ostwick Team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "composer of the meta tags of a web page")
set(CPACK_PACKAGE_FILE_NAME lurrin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY LURRIN)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY LURRIN)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# No CPACK_STRIP_FILES: lurrin.exe is linked stripped, and strip would only restamp it.
# The ZIP holds lurrin.exe at its top, not in a folder named after the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# A 64-bit installer for a 64-bit program: it writes the registry's 64-bit view, where Apps
# and the program look, and runs where Windows (or Wine) has no 32-bit side. NSIS 3 builds one
# with its amd64 stub. CPack's script template puts these lines at its top; its makensis
# arguments are split at blanks, so the directive cannot be handed to makensis as -X.
# No file times in the installer: CPack writes the page file NSIS.InstallOptions.ini as it
# packs, so its time would be the time of packing, and two packings of the same build would
# differ. The installed files take the time they are installed, as most installers give them.
# FileFunc.nsh brings GetSize, which measures the installed folder for Apps.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off\n!include FileFunc.nsh")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME LURRIN)
set(CPACK_NSIS_DISPLAY_NAME LURRIN)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# The Start-menu entry: program and caption.
set(CPACK_PACKAGE_EXECUTABLES lurrin LURRIN)
set(CPACK_NSIS_MUI_ICON ${LURRIN_ICO})
set(CPACK_NSIS_MUI_UNIICON ${LURRIN_ICO})
# What Apps shows for it: the program's own icon, the maker and the maker's site.
set(CPACK_NSIS_INSTALLED_ICON_NAME lurrin.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://${LURRIN_WEB_ADDRESS}/")
set(CPACK_NSIS_CONTACT ${LURRIN_CONTACT_EMAIL})
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# Modern UI with pictures of the program's own (resources/draw_installer_images.sh draws them):
# the header of the inner pages and the side of the welcome and finish pages, of the installer
# and the uninstaller alike.
set(CPACK_NSIS_MUI_HEADERIMAGE ${PROJECT_SOURCE_DIR}/resources/installer-header.bmp)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/resources/installer-side.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/resources/installer-side.bmp)
# The finish page's "Run LURRIN" box, ticked.
set(CPACK_NSIS_MUI_FINISHPAGE_RUN lurrin.exe)
# What Apps shows beside the name: the folder it is in and its size in KiB, measured as
# installed. The uninstaller removes the whole key, these values with it.
# Its backslashes doubled, and the `$` of NSIS's `${GetSize}` escaped twice, as CPack writes
# these values into its configuration file unescaped and reads them back from there.
set(lurrin_uninstall_key
    "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
# In NSIS's single quotes: CPack's configuration file does not keep double ones.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${lurrin_uninstall_key}' 'InstallLocation' '$INSTDIR'
  \\\${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  WriteRegDWORD SHCTX '${lurrin_uninstall_key}' 'EstimatedSize' $0")
