# Install rules for both programs and what a desktop and a shell expect beside them (desktop
# entry, icon, AppStream metainfo, man pages, bash completion, the udev rule for GPIO chips, the
# README), and the Debian package built from them with `cpack -G DEB`. The files are in
# packaging/ (see its README). A Windows build has its own download (windows-packaging.cmake).
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(SAA1057_MAINTAINER "the saa1057 developers <saa1057@users.noreply.github.com>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")
set(SAA1057_SCREENSHOT_URL "https://raw.githubusercontent.com/saa1057/saa1057/main/docs/panel.png"
    CACHE STRING "Where the AppStream metainfo finds the README's screenshot of the window")
# udev reads rules from /usr/lib/udev/rules.d (the same folder as /lib/udev/rules.d on Debian 12).
set(SAA1057_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Where the udev rule goes, under the prefix")
set(udev_rule 60-saa1057-gpio.rules)
set(completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(programs saa1057-send)
if(TARGET saa1057-panel)
    list(APPEND programs saa1057-panel)
endif()
if(TARGET saa1057-web)
    list(APPEND programs saa1057-web)
endif()
# The user's part of the README, up to its development section: the one installed, on Windows too.
file(READ README.md readme)
string(FIND "${readme}" "\n## Development\n" development_at)
if(development_at LESS 0)
    message(FATAL_ERROR "README.md has no section \"## Development\": the installed README ends there")
endif()
math(EXPR user_part_length "${development_at} + 1")
string(SUBSTRING "${readme}" 0 ${user_part_length} readme)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/doc/README.md "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows-packaging.cmake)
    return()
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every link of the installed README leads somewhere installed: a file of the source to where the
# package puts it (beside the README, or its absolute path), a section cut off above to the
# source's README by its name, a page of the source's docs/ (its depth, not installed) to that
# page by its name. A link to anything else stops the configure.
set(readme_pictures docs/panel.png docs/monitor.png docs/panel-windows.png docs/web-phone.png)
set(readme_files "LICENSE=copyright" "packaging/${udev_rule}=/usr/${SAA1057_UDEV_RULES_DIR}/${udev_rule}")
foreach(picture IN LISTS readme_pictures)
    list(APPEND readme_files "${picture}=${picture}")
endforeach()
string(REGEX MATCHALL "\n#+ [^\n]+" headings "\n${readme}")
set(sections "")
foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^\n#+ " "" slug "${heading}")
    string(TOLOWER "${slug}" slug)
    string(REGEX REPLACE "[^a-z0-9 -]" "" slug "${slug}")
    string(REPLACE " " "-" slug "${slug}")
    list(APPEND sections "#${slug}")
endforeach()
# A link's "](" as a word of no brackets, which a CMake list would not split inside.
string(REPLACE "](" " link-to:" scanned "${readme}")
string(REGEX MATCHALL " link-to:[^)]*" targets "${scanned}")
list(TRANSFORM targets REPLACE "^ link-to:" "")
list(REMOVE_DUPLICATES targets)
foreach(target IN LISTS targets)
    set(installed ${readme_files})
    list(FILTER installed INCLUDE REGEX "^${target}=")
    if(target MATCHES "^https?://" OR target IN_LIST sections)
        continue()
    elseif(target MATCHES "^#")
        string(REGEX REPLACE "\\[([^]]*)\\]\\(${target}\\)" "\\1 (in the source's README)" readme "${readme}")
    elseif(target MATCHES "^docs/[a-z0-9-]+\\.md$" AND EXISTS ${PROJECT_SOURCE_DIR}/${target})
        string(REGEX REPLACE "\\[([^]]*)\\]\\(${target}\\)" "\\1 (in the source)" readme "${readme}")
    elseif(installed)
        string(REGEX REPLACE "^[^=]*=" "" installed "${installed}")
        string(REPLACE "](${target})" "](${installed})" readme "${readme}")
    else()
        message(FATAL_ERROR "README.md links to ${target}, which the package does not install: "
                            "add it to readme_files in ${CMAKE_CURRENT_LIST_FILE}")
    endif()
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/doc/README.md "${readme}")

# The rest is for a Linux desktop, and the man pages run the programs built here (a cross
# build's through its emulator).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR (CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()

foreach(program IN LISTS programs)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    # The window's keys come from their table, printed by a small program built here.
    set(keys "")
    set(keys_tool "")
    if(program STREQUAL "saa1057-panel")
        set(keys "${CMAKE_CROSSCOMPILING_EMULATOR};$<TARGET_FILE:saa1057-keys-roff>")
        set(keys_tool saa1057-keys-roff)
    endif()
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${CMAKE_CROSSCOMPILING_EMULATOR};$<TARGET_FILE:${program}>" "-DKEYS=${keys}"
                -DTEMPLATE=${packaging}/man/${program}.1.in
                -DSHARED=${packaging}/man -DOUTPUT=${page} -DPROJECT_VERSION=${PROJECT_VERSION}
                -DUDEV_RULE_PATH=/usr/${SAA1057_UDEV_RULES_DIR}/${udev_rule}
                -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
        DEPENDS ${program} ${keys_tool} ${packaging}/man/${program}.1.in ${packaging}/man/help_to_roff.awk
                ${packaging}/man/parallel_port.roff ${packaging}/man/gpio.roff ${packaging}/man/serial.roff
                ${packaging}/man/files.roff ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
        COMMENT "Writing the man page ${program}(1)"
        VERBATIM)
    add_custom_target(${program}-man ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${packaging}/saa1057.bash-completion DESTINATION ${completions_dir} RENAME ${program})
endforeach()

if(TARGET saa1057-panel)
    string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)  # or SOURCE_DATE_EPOCH, as the changelog's
    configure_file(${packaging}/saa1057-panel.desktop.in ${SAA1057_APP_ID}.desktop @ONLY)
    configure_file(${packaging}/saa1057-panel.metainfo.xml.in ${SAA1057_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SAA1057_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SAA1057_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${packaging}/saa1057-panel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${SAA1057_APP_ID}.svg)
    # Beside it a 48 px PNG, drawn from the SVG at build time, for menus that take no SVG.
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/48x48/${SAA1057_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/48x48
                       COMMAND saa1057-draw-icon ${packaging}/saa1057-panel.svg 48 ${png}
                       DEPENDS saa1057-draw-icon ${packaging}/saa1057-panel.svg
                       COMMENT "Drawing the 48 px icon"
                       VERBATIM)
    add_custom_target(saa1057-icon-48 ALL DEPENDS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
endif()

# Debian's machine-readable copyright file, from LICENSE: the holders from its copyright line, the
# licence's text (what follows that line) indented by one space, an empty line as " .".
string(REGEX REPLACE "^Copyright \\(c\\) " "" COPYRIGHT_HOLDERS "${SAA1057_COPYRIGHT}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "${SAA1057_COPYRIGHT}\n" holders_at)
string(LENGTH "${SAA1057_COPYRIGHT}\n" holders_length)
math(EXPR text_at "${holders_at} + ${holders_length}")
string(SUBSTRING "${licence}" ${text_at} -1 licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " LICENSE_TEXT " ${licence}")
configure_file(${packaging}/copyright.in copyright @ONLY)

# Debian wants a changelog beside the copyright, compressed without a time stamp.
string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)  # or SOURCE_DATE_EPOCH
configure_file(${packaging}/changelog.in changelog @ONLY)
execute_process(COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog
                OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

install(FILES ${packaging}/${udev_rule} DESTINATION ${SAA1057_UDEV_RULES_DIR})
if(TARGET saa1057-web)
    # The web face's service, not enabled: the package has no maintainer scripts that start it.
    install(FILES ${packaging}/saa1057-web.service DESTINATION lib/systemd/system)
endif()
# The README's user part beside the package's own notes.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/README.md ${packaging}/README.Debian ${CMAKE_CURRENT_BINARY_DIR}/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saa1057)
set(CPACK_PACKAGE_CONTACT "${SAA1057_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program an SAA1057 radio PLL synthesizer from a PC")
# Debian's lines of at most 80 characters, each indented by one space.
set(CPACK_PACKAGE_DESCRIPTION
    "A bench tool for radio builders. It tunes an SAA1057 radio-tuning PLL
synthesizer (FM band) by driving the chip's three-line serial bus (clock,
data, enable) on a PC parallel port through the kernel's ppdev driver, or
on three Linux GPIO lines (a Raspberry Pi's header, another board's or a USB
adapter's) through the kernel's GPIO character devices.

saa1057-panel is the window: a slider picks the division ratio (word A),
toggles and lists the control settings (word B). saa1057-send does the same
from scripts. saa1057-web serves the window to browsers, for a board
without a screen: a token, one operator at a time, optional TLS. All three
can drive a virtual chip instead, which prints every frame it decodes; the
windows then show the bus as logic-analyser traces.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(CMAKE_CROSSCOMPILING)  # else dpkg names the build machine's architecture
    set(debian_architectures aarch64=arm64)
    string(REGEX MATCH "${CMAKE_SYSTEM_PROCESSOR}=([a-z0-9]+)" found "${debian_architectures}")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CMAKE_MATCH_1})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the window's fonts stand for (panel/layout.hpp): without their narrow sans and mono
# the texts outgrow their fixed boxes. fonts-liberation2 has no narrow face. The bus monitor and
# the dialogs draw in the desktop's sans-serif, which with Liberation alone fontconfig resolves to
# Liberation Mono: its list of sans faces (60-latin.conf) names DejaVu Sans first and Arial, whose
# metric alias for Liberation Sans (30-metric-aliases.conf) was applied before the list, so no
# sans face matches and the first family in order wins. DejaVu Sans is the face the list names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
