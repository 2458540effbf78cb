# The program as a Windows user gets it: one lurrin.exe, GUI subsystem, with its icon and version
# resource, linked static against the static Qt so that it needs no DLL beside it, and stripped.
# Included for a Windows build with Qt.

# The icon from the same pictures as the Linux one, made at build time (icoutils' icotool): the
# 32 × 32, 16-colour picture first, which the window icon and Explorer's small view use, then
# the larger ones for Explorer's other views.
find_program(LURRIN_ICOTOOL icotool REQUIRED)
set(LURRIN_ICO ${PROJECT_BINARY_DIR}/generated/lurrin.ico)
set(icon_sources ${PROJECT_SOURCE_DIR}/resources/lurrin.png
                 ${PROJECT_SOURCE_DIR}/resources/lurrin-48.png
                 ${PROJECT_SOURCE_DIR}/resources/lurrin-64.png
                 ${PROJECT_SOURCE_DIR}/resources/lurrin-128.png)
add_custom_command(OUTPUT ${LURRIN_ICO}
    COMMAND ${LURRIN_ICOTOOL} --create --output=${LURRIN_ICO} ${icon_sources}
            --raw=${PROJECT_SOURCE_DIR}/resources/lurrin-256.png
    DEPENDS ${icon_sources} ${PROJECT_SOURCE_DIR}/resources/lurrin-256.png
    COMMENT "Making lurrin.ico"
    VERBATIM)
# The manifest, embedded as resource 1 of type RT_MANIFEST, where Windows looks for it.
set(LURRIN_MANIFEST ${PROJECT_BINARY_DIR}/generated/lurrin.manifest)
configure_file(${PROJECT_SOURCE_DIR}/app/windows/lurrin.manifest.in ${LURRIN_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/windows/lurrin.rc.in
               ${PROJECT_BINARY_DIR}/generated/lurrin.rc @ONLY)
target_sources(lurrin PRIVATE ${PROJECT_BINARY_DIR}/generated/lurrin.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/generated/lurrin.rc PROPERTIES
                            OBJECT_DEPENDS "${LURRIN_ICO};${LURRIN_MANIFEST}")

# The Windows platform plugin and the JPEG reader for the logo, linked in; a static Qt brings
# the platform's default plugins with Qt6::Widgets, the JPEG one is named here so that it
# stays even if the defaults change.
qt_import_plugins(lurrin INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QJpegPlugin)
# No debug symbols in the shipped program; the build folder's objects keep them.
target_link_options(lurrin PRIVATE -s)
# The oldest Windows the program runs on, as the PE header tells it: 6.3, Windows 8.1, the first
# with SHCORE, whose per-monitor DPI functions Qt's Windows plugin imports. The linker's 5.2
# would let older Windows load it only to fail on the missing DLL.
target_link_options(lurrin PRIVATE -Wl,--major-subsystem-version,6,--minor-subsystem-version,3
                    -Wl,--major-os-version,6,--minor-os-version,3)
