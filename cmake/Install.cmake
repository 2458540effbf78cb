# Install rules and the Debian package; for Windows, cmake/WindowsPackage.cmake.
# Every destination is relative to CMAKE_INSTALL_PREFIX where it can be, so that DESTDIR and
# `cmake --install --prefix` apply to all of it.
include(GNUInstallDirs)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
else()
    install(TARGETS lurrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    # One id names the desktop entry, the icons and the AppStream file, so that menus and
    # software centres tie them together: the maker's domain, reversed.
    set(LURRIN_APP_ID example.ostwick.Lurrin)
    set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
    set(packaging_binary ${PROJECT_BINARY_DIR}/packaging)

    # Started by the About window alone, so it stays off the PATH.
    install(TARGETS msinfo32 RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lurrin)

    # The installed registry file points at the installed System Information; the build tree
    # keeps its own copy, which points into the build tree.
    include(${PROJECT_SOURCE_DIR}/cmake/MachineRegistry.cmake)
    lurrin_machine_registry(${packaging_binary}/machine.reg
                            "${CMAKE_INSTALL_FULL_LIBEXECDIR}/lurrin")
    # Installed where the program looks for it. That is the usual <prefix>/etc/lurrin, which
    # stays relative; but for the prefix /usr GNUInstallDirs puts it in /etc, and a path set
    # by hand may be anywhere, so those two are installed where they say.
    get_filename_component(registry_folder "${LURRIN_MACHINE_REGISTRY}" DIRECTORY)
    get_filename_component(registry_name "${LURRIN_MACHINE_REGISTRY}" NAME)
    if(registry_folder STREQUAL "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/lurrin")
        set(registry_folder ${CMAKE_INSTALL_SYSCONFDIR}/lurrin)
    endif()
    install(FILES ${packaging_binary}/machine.reg DESTINATION ${registry_folder}
            RENAME ${registry_name})

    install(FILES ${packaging_source}/${LURRIN_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/lurrin.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME ${LURRIN_APP_ID}.png)
    foreach(size 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/lurrin-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${LURRIN_APP_ID}.png)
    endforeach()
    configure_file(${packaging_source}/${LURRIN_APP_ID}.metainfo.xml.in
                   ${packaging_binary}/${LURRIN_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${packaging_binary}/${LURRIN_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # Debian wants the manual page and the changelog compressed, and without a name or time
    # stamp in the gzip header, so that the same sources give the same package.
    configure_file(${packaging_source}/lurrin.1.in ${packaging_binary}/lurrin.1 @ONLY)
    find_program(LURRIN_GZIP gzip REQUIRED)
    foreach(file ${packaging_binary}/lurrin.1 ${packaging_source}/changelog)
        get_filename_component(name ${file} NAME)
        execute_process(COMMAND ${LURRIN_GZIP} -9 -n -c INPUT_FILE ${file}
                        OUTPUT_FILE ${packaging_binary}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${packaging_source}/changelog)
    install(FILES ${packaging_binary}/lurrin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The package's own name, not CMAKE_INSTALL_DOCDIR's share/doc/LURRIN: Debian looks there.
    # The version has no Debian revision, so dpkg takes the package as native, whose changelog
    # is changelog.gz.
    install(FILES ${packaging_source}/copyright ${packaging_binary}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lurrin)

    # --- The Debian package: cpack -G DEB in a build folder configured for /usr -------------
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME lurrin)
    set(CPACK_PACKAGE_VENDOR "The Ostwick Team")
    set(CPACK_PACKAGE_CONTACT "The Ostwick Team <${LURRIN_CONTACT_EMAIL}>")
    set(CPACK_PACKAGE_HOMEPAGE_URL "https://${LURRIN_WEB_ADDRESS}/")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "composer of the meta tags of a web page")
    # Lines of at most 80 characters, as dpkg shows them.
    string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
        "LURRIN is a small desktop tool for people who write web pages. Type a page"
        "title, a description and search keywords, and LURRIN composes the three HTML"
        "meta elements for the page's head, ready to copy to the clipboard and paste."
        "Quotes, ampersands and angle brackets are written as HTML entities, so the"
        "tags stay valid. A short guide explains how to choose them.")
    # The package installs what the program was built to read: the registry file it looks
    # for is under this prefix's sysconfdir, so the package must not move it elsewhere.
    set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
    # The registry file's destination may be absolute (/etc); DESTDIR keeps it in the package.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_STRIP_FILES ON)

    set(CPACK_DEBIAN_PACKAGE_NAME lurrin)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Ostwick Team <${LURRIN_CONTACT_EMAIL}>")
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The libraries from dpkg-shlibdeps; the fonts because the windows ask for Arial, which
    # fontconfig replaces with Liberation Sans of the same metrics, so that the layout holds.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
    # Without Qt's Wayland plugin the program runs through XWayland on a Wayland desktop.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
    # dpkg keeps a changed registry file on upgrade and removal only when it is a conffile.
    file(CONFIGURE OUTPUT ${packaging_binary}/conffiles CONTENT "${LURRIN_MACHINE_REGISTRY}\n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_binary}/conffiles)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
