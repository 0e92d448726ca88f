# Writes OUTPUT, the installer's lines that take away the documentation it put in $INSTDIR\docs: a Delete for each
# staged file and an RMDir for each staged folder, the deepest first, so that nothing else in that folder goes.
# Called with STAGE (the staged package) and OUTPUT.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/docs/*")
list(SORT entries)
list(REVERSE entries)
set(files "")
set(folders "")
foreach(entry IN LISTS entries)
    string(REPLACE "/" "\\" windows "${entry}")
    if(IS_DIRECTORY "${STAGE}/${entry}")
        string(APPEND folders "    RMDir \"$INSTDIR\\${windows}\"\n")
    else()
        string(APPEND files "    Delete \"$INSTDIR\\${windows}\"\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${files}${folders}")
