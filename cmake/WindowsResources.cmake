# The program icon, made from its text picture, and each Windows program's resources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVO_ICON_FILE "${CMAKE_BINARY_DIR}/Orvo.ico")
add_custom_command(
    OUTPUT "${ORVO_ICON_FILE}"
    COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/scripts/make-icon.py"
            "${PROJECT_SOURCE_DIR}/rotator/res/Orvo.icon.txt" "${ORVO_ICON_FILE}"
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/make-icon.py" "${PROJECT_SOURCE_DIR}/rotator/res/Orvo.icon.txt"
    COMMENT "Making the program icon")
add_custom_target(orvo_icon DEPENDS "${ORVO_ICON_FILE}")

# The release number in the four parts that version resources and manifests take.
set(ORVO_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND ORVO_VERSION_PARTS 0)
    else()
        list(APPEND ORVO_VERSION_PARTS ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN ORVO_VERSION_PARTS ", " ORVO_VERSION_NUMBERS)
list(JOIN ORVO_VERSION_PARTS "." ORVO_VERSION_QUAD)
set(ORVO_MANIFEST_FILE "${CMAKE_BINARY_DIR}/Orvo.manifest")
configure_file("${PROJECT_SOURCE_DIR}/resources/Orvo.manifest" "${ORVO_MANIFEST_FILE}" @ONLY)

# Gives target the icon, a version resource that names it and the manifest.
function(orvo_windows_resources target description)
    set(ORVO_NAME ${target})
    set(ORVO_DESCRIPTION "${description}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/resources/Program.rc.in" "${rc}" @ONLY)
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${ORVO_ICON_FILE};${ORVO_MANIFEST_FILE}")
    target_sources(${target} PRIVATE "${rc}")
    add_dependencies(${target} orvo_icon)
endfunction()
