# The Windows package: the three programs, the example settings file and a short read-me, in one zip in out/.
get_filename_component(ORVO_PACKAGE_FILE "${ORVO_OUT_DIR}/../Orvo95-${PROJECT_VERSION}-win32.zip" ABSOLUTE)
set(stage "${CMAKE_BINARY_DIR}/package")
set(readme "${PROJECT_SOURCE_DIR}/resources/package-README.txt")
set(settings "${PROJECT_SOURCE_DIR}/examples/Orvo.ini")
add_custom_command(
    OUTPUT "${ORVO_PACKAGE_FILE}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}"
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:rotator> $<TARGET_FILE:launcher> $<TARGET_FILE:converter>
            "${settings}" "${stage}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${readme} -DOUTPUT=${stage}/README.txt -P "${PROJECT_SOURCE_DIR}/cmake/CrLf.cmake"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${ORVO_PACKAGE_FILE}"
    COMMAND ${CMAKE_COMMAND} -E chdir "${stage}" ${CMAKE_COMMAND} -E tar cf "${ORVO_PACKAGE_FILE}" --format=zip
            rotator.exe launcher.exe converter.exe Orvo.ini README.txt
    DEPENDS rotator launcher converter "${readme}" "${settings}" "${PROJECT_SOURCE_DIR}/cmake/CrLf.cmake"
    COMMENT "Packing ${ORVO_PACKAGE_FILE}")
add_custom_target(orvo_package ALL DEPENDS "${ORVO_PACKAGE_FILE}")
