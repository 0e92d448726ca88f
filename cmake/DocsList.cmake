# Writes OUTPUT, the installer's list of the documentation it puts in $INSTDIR\docs: the macro ForEachDocsFile,
# which inserts the macro it is given for each staged file, and ForEachDocsFolder for each staged folder, the deepest
# first (checking the files before an install, taking away only these on an uninstall).
# Called with STAGE (the staged package) and OUTPUT.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/docs/*")
list(SORT entries)
list(REVERSE entries)
set(files "")
set(folders "")
foreach(entry IN LISTS entries)
    string(REPLACE "/" "\\" windows "${entry}")
    if(IS_DIRECTORY "${STAGE}/${entry}")
        string(APPEND folders "    !insertmacro \${MACRO} \"${windows}\"\n")
    else()
        string(APPEND files "    !insertmacro \${MACRO} \"${windows}\"\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "!macro ForEachDocsFile MACRO\n${files}!macroend\n!macro ForEachDocsFolder MACRO\n${folders}!macroend\n")
