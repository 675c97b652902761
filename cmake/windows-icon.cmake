# The program's icon for Windows, drawn from the one SVG at the sizes Windows shows: the
# window's (winpanel/) and the installer's (windows-packaging.cmake). Sets SAA1057_ICON and the
# target saa1057-icon where rsvg-convert and icotool are there.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
find_program(RSVG_CONVERT rsvg-convert)
find_program(ICOTOOL icotool)
if(RSVG_CONVERT AND ICOTOOL)
    set(SAA1057_ICON ${CMAKE_BINARY_DIR}/saa1057.ico)
    set(icon_pngs)
    foreach(size 16 32 48)
        set(png ${CMAKE_BINARY_DIR}/icon/${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging}/saa1057-panel.svg
            DEPENDS ${packaging}/saa1057-panel.svg VERBATIM)
        list(APPEND icon_pngs ${png})
    endforeach()
    # The largest size is kept as PNG inside the icon (-r), as Windows reads it, a fraction of
    # the bitmap's size.
    set(large ${CMAKE_BINARY_DIR}/icon/256.png)
    add_custom_command(OUTPUT ${large}
        COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${large} ${packaging}/saa1057-panel.svg
        DEPENDS ${packaging}/saa1057-panel.svg ${icon_pngs} VERBATIM)
    add_custom_command(OUTPUT ${SAA1057_ICON} COMMAND ${ICOTOOL} -c -o ${SAA1057_ICON} ${icon_pngs} -r ${large}
                       DEPENDS ${icon_pngs} ${large} VERBATIM)
    add_custom_target(saa1057-icon ALL DEPENDS ${SAA1057_ICON})
else()
    message(STATUS "No rsvg-convert or icotool (packages librsvg2-bin, icoutils): the Windows "
                   "programs and installer get the system's default icons")
endif()
