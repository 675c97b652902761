# The Windows download, included by packaging.cmake in a Windows build: one folder with the
# programs, the README's user part, the licence and the icon, packed by `cpack` as an installer (NSIS,
# packaging/windows/NSIS.template.in) and as a zip of the same files:
# saa1057-VERSION-win64.exe and .zip (win32 for a 32-bit build).
# The port-I/O library is not ours to ship: the installer's last page and the README say where
# it comes from and where it goes.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(windows_kind win64)
    set(nsis_target amd64-unicode)
    set(nsis_defines "!define MULTIUSER_USE_PROGRAMFILES64")
    set(port_library inpoutx64.dll)
else()
    set(windows_kind win32)
    set(nsis_target x86-unicode)
    set(nsis_defines "")
    set(port_library inpout32.dll)
endif()

install(TARGETS ${programs} RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/README.md DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

# The icon for the installer, the uninstaller and the Apps list: the one the window carries
# (cmake/windows-icon.cmake).
if(SAA1057_ICON)
    install(FILES ${SAA1057_ICON} DESTINATION .)
    set(CPACK_NSIS_MUI_ICON ${SAA1057_ICON})
    set(CPACK_NSIS_MUI_UNIICON ${SAA1057_ICON})
    set(CPACK_NSIS_INSTALLED_ICON_NAME saa1057.ico)
else()
    set(CPACK_NSIS_MUI_ICON "\${NSISDIR}\\Contrib\\Graphics\\Icons\\modern-install.ico")
    set(CPACK_NSIS_MUI_UNIICON "\${NSISDIR}\\Contrib\\Graphics\\Icons\\modern-uninstall.ico")
    set(CPACK_NSIS_INSTALLED_ICON_NAME Uninstall.exe)
endif()

# The Start-menu entries, one a line: the shortcut's name, what it opens, its arguments, its
# description (the tip Windows shows on it). The programs' folder is where the port library goes.
set(shortcuts)
if(TARGET saa1057-panel)
    list(APPEND shortcuts "SAA1057 panel|saa1057-panel.exe||Programs an SAA1057 PLL synthesizer on the parallel port"
                          "SAA1057 panel on the virtual chip|saa1057-panel.exe|--simulate|The panel on a virtual SAA1057, with its bus monitor, no port needed")
endif()
list(APPEND shortcuts "SAA1057 programs folder|||The folder of the programs, where ${port_library} goes")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "")
foreach(shortcut IN LISTS shortcuts)
    string(REPLACE "|" ";" fields "${shortcut}")
    list(GET fields 0 name)
    list(GET fields 1 program)
    list(GET fields 2 arguments)
    list(GET fields 3 description)
    set(target "$INSTDIR")
    if(program)
        string(APPEND target "\\${program}")
    endif()
    string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA
           "  CreateShortCut \"$SMPROGRAMS\\${name}.lnk\" \"${target}\" \"${arguments}\" \"\" 0 SW_SHOWNORMAL \"\" \"${description}\"\n")
    string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete \"$SMPROGRAMS\\${name}.lnk\"\n")
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_VERBATIM_VARIABLES ON)  # the NSIS commands above hold backslashes and quotes
set(CPACK_PACKAGE_NAME saa1057)
set(CPACK_PACKAGE_VENDOR "the saa1057 developers")
set(CPACK_PACKAGE_FILE_NAME saa1057-${PROJECT_VERSION}-${windows_kind})
set(CPACK_PACKAGE_INSTALL_DIRECTORY saa1057)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY saa1057)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES OFF)  # stripped when linked (the top CMakeLists.txt)
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -WX)  # a warning of makensis fails the installer
set(CPACK_MODULE_PATH ${packaging}/windows)  # our NSIS.template.in
set(CPACK_NSIS_PACKAGE_NAME "SAA1057 panel ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "SAA1057 panel")
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_SAA1057_TARGET ${nsis_target})
set(CPACK_NSIS_SAA1057_DEFINES "${nsis_defines}")
set(CPACK_NSIS_SAA1057_PORT_LIBRARY ${port_library})
# Six lines above the finish page's box at most, a seventh for a long user name in the folder's
# path: the page has room for seven.
set(CPACK_NSIS_SAA1057_LIBRARY_TEXT
    "The parallel port needs ${SAA1057_PORT_LIBRARY_SOURCE}, not part of this download. Put ${port_library} into the programs' folder:$\\r$\\n$INSTDIR$\\r$\\n(the box below opens it). Its driver installs when a program using it first runs as administrator.")
include(CPack)
