# The Debian package in out/: the programs under their installed names, the menu entry and icons (installed by
# qtrotator/), and here the documentation as HTML, the example settings file the rotator makes the user's
# settings folder from, and the manual pages, made from the programs' own --help.
include(GNUInstallDirs)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ORVO_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(ORVO_DEB_FILE "${ORVO_OUT_DIR}/../orvo95_${PROJECT_VERSION}_${ORVO_DEB_ARCH}.deb" ABSOLUTE)
set(linux_packaging "${PROJECT_SOURCE_DIR}/packaging/linux")
set(generated "${CMAKE_BINARY_DIR}/linux-package")

find_program(ORVO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(ORVO_HELP2MAN help2man REQUIRED)
file(GLOB_RECURSE documentation CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md" "${PROJECT_SOURCE_DIR}/docs/*.png")
add_custom_command(
    OUTPUT "${generated}/html/index.html"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${generated}/html"
    COMMAND "${ORVO_SYSTEM_PYTHON}" "${PROJECT_SOURCE_DIR}/scripts/make-docs.py" "${PROJECT_SOURCE_DIR}/docs"
            "${generated}/html"
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/make-docs.py" ${documentation}
    COMMENT "Making the HTML documentation")

# The example as Linux reads it: the mail client where Debian puts Thunderbird; its signature file, a name
# without a folder, lies in the settings folder.
file(READ "${PROJECT_SOURCE_DIR}/examples/Orvo.ini" example)
string(REGEX REPLACE "MailClient=[^\r\n]*" "MailClient=/usr/bin/thunderbird" example "${example}")
file(WRITE "${generated}/Orvo.example.ini" "${example}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/examples/Orvo.ini")

set(manual_name_rotator "tray signature rotator for desktop mail clients")
set(manual_name_launcher "write a fresh signature, then start the mail client")
set(manual_name_converter "convert the settings of Orvo95 1.x into Orvo.ini")
set(manual_pages)
foreach(program rotator launcher converter)
    set(page "${generated}/man/orvo95-${program}.1.gz")
    set(include "${linux_packaging}/orvo95-${program}.h2m")
    add_custom_command(
        OUTPUT "${page}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${generated}/man"
        COMMAND ${CMAKE_COMMAND} "-DHELP2MAN=${ORVO_HELP2MAN}" "-DPROGRAM=$<TARGET_FILE:${program}>"
                "-DINSTALLED=orvo95-${program}" "-DSUMMARY=${manual_name_${program}}" "-DINCLUDE=${include}"
                "-DOUTPUT=${page}" -P "${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake"
        DEPENDS ${program} "${include}" "${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake"
        COMMENT "Making the manual page of orvo95-${program}")
    list(APPEND manual_pages "${page}")
endforeach()

set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/orvo95")
install(DIRECTORY "${generated}/html" DESTINATION "${doc_dir}")
install(FILES "${generated}/Orvo.example.ini" DESTINATION "${CMAKE_INSTALL_DATADIR}/orvo95")
install(FILES ${manual_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

add_custom_command(
    OUTPUT "${ORVO_DEB_FILE}"
    COMMAND bash "${linux_packaging}/make-deb.sh" "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}" "${ORVO_DEB_FILE}"
    DEPENDS rotator launcher converter "${generated}/html/index.html" ${manual_pages}
            "${generated}/Orvo.example.ini" "${linux_packaging}/make-deb.sh" "${linux_packaging}/control.in"
            "${linux_packaging}/changelog" "${linux_packaging}/copyright" "${linux_packaging}/orvo95-rotator.desktop"
    COMMENT "Building ${ORVO_DEB_FILE}")
add_custom_target(orvo_deb ALL DEPENDS "${ORVO_DEB_FILE}")
