# The resources every Windows program of ours carries, from one source: the project's icon
# (cmake/windows-icon.cmake), the manifest (common controls 6, DPI awareness, asInvoker, the
# systems it was made for) and the version resource with the project's one VERSION.
function(saa1057_windows_resources target description)
    set(program ${target})
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    set(resources ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    if(SAA1057_ICON)
        set(icon_resource "1 ICON \"${SAA1057_ICON}\"")
        add_dependencies(${target} saa1057-icon)
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${manifest} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${resources} @ONLY)
    set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS "${SAA1057_ICON};${manifest}")
    target_sources(${target} PRIVATE ${resources})
endfunction()
