# Writes OUTPUT, the installer's list of the documentation it puts in $INSTDIR\docs: a DocsFile line for each staged
# file, then a DocsFolder line for each staged folder, the deepest first. The installer defines both macros for each
# use (checking the files before an install, taking away only these on an uninstall).
# Called with STAGE (the staged package) and OUTPUT.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/docs/*")
list(SORT entries)
list(REVERSE entries)
set(files "")
set(folders "")
foreach(entry IN LISTS entries)
    string(REPLACE "/" "\\" windows "${entry}")
    if(IS_DIRECTORY "${STAGE}/${entry}")
        string(APPEND folders "    !insertmacro DocsFolder \"${windows}\"\n")
    else()
        string(APPEND files "    !insertmacro DocsFile \"${windows}\"\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${files}${folders}")
