# The Windows packages in out/: the portable zip and the per-user installer, both made from one staged folder
# that holds the three programs, the example settings file, a short read-me and the documentation as HTML.
get_filename_component(ORVO_PACKAGE_FILE "${ORVO_OUT_DIR}/../Orvo95-${PROJECT_VERSION}-win32.zip" ABSOLUTE)
get_filename_component(ORVO_INSTALLER_FILE "${ORVO_OUT_DIR}/../Orvo95-${PROJECT_VERSION}-setup.exe" ABSOLUTE)
# The example goes out under a name of its own, so that unpacking a new version never replaces the user's Orvo.ini.
set(ORVO_PACKAGED_EXAMPLE "Orvo.example.ini")
set(stage "${CMAKE_BINARY_DIR}/package")
# Beside the stage, not in it: the installer's list of the documentation it installs.
set(docs_list "${CMAKE_BINARY_DIR}/package-docs.nsh")
set(readme "${PROJECT_SOURCE_DIR}/resources/package-README.txt")
set(settings "${PROJECT_SOURCE_DIR}/examples/Orvo.ini")
set(installer_script "${PROJECT_SOURCE_DIR}/packaging/Orvo95.nsi")
file(GLOB_RECURSE documentation CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md" "${PROJECT_SOURCE_DIR}/docs/*.png")
set(contents rotator.exe launcher.exe converter.exe ${ORVO_PACKAGED_EXAMPLE} README.txt docs)

# Debian's own Python, which has python3-markdown; a Python of the user's own (pyenv, say) may lack it.
find_program(ORVO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ORVO_MAKENSIS makensis REQUIRED)

add_custom_command(
    OUTPUT "${stage}/stamp"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}"
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:rotator> $<TARGET_FILE:launcher> $<TARGET_FILE:converter>
            "${stage}"
    COMMAND ${CMAKE_COMMAND} -E copy "${settings}" "${stage}/${ORVO_PACKAGED_EXAMPLE}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${readme} -DOUTPUT=${stage}/README.txt -P "${PROJECT_SOURCE_DIR}/cmake/CrLf.cmake"
    COMMAND "${ORVO_SYSTEM_PYTHON}" "${PROJECT_SOURCE_DIR}/scripts/make-docs.py" "${PROJECT_SOURCE_DIR}/docs"
            "${stage}/docs"
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUTPUT=${docs_list} -P "${PROJECT_SOURCE_DIR}/cmake/DocsList.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stage}/stamp"
    DEPENDS rotator launcher converter "${readme}" "${settings}" "${PROJECT_SOURCE_DIR}/cmake/CrLf.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/DocsList.cmake"
            "${PROJECT_SOURCE_DIR}/scripts/make-docs.py" ${documentation}
    COMMENT "Staging the Windows package")

add_custom_command(
    OUTPUT "${ORVO_PACKAGE_FILE}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${ORVO_PACKAGE_FILE}"
    COMMAND ${CMAKE_COMMAND} -E chdir "${stage}" ${CMAKE_COMMAND} -E tar cf "${ORVO_PACKAGE_FILE}" --format=zip
            ${contents}
    DEPENDS "${stage}/stamp"
    COMMENT "Packing ${ORVO_PACKAGE_FILE}")

add_custom_command(
    OUTPUT "${ORVO_INSTALLER_FILE}"
    COMMAND "${ORVO_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} -DCOPYRIGHT_YEAR=${ORVO_COPYRIGHT_YEAR}
            "-DSTAGE=${stage}" "-DDOCS_LIST=${docs_list}" "-DICON=${ORVO_ICON_FILE}" "-DOUTFILE=${ORVO_INSTALLER_FILE}" "${installer_script}"
    DEPENDS "${stage}/stamp" "${installer_script}" "${ORVO_ICON_FILE}"
    COMMENT "Building ${ORVO_INSTALLER_FILE}")

add_custom_target(orvo_package ALL DEPENDS "${ORVO_PACKAGE_FILE}" "${ORVO_INSTALLER_FILE}")
