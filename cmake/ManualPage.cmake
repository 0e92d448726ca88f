# A program's manual page from its --help and --version and the sections of an include file (help2man's
# --include: DESCRIPTION, FILES, SEE ALSO), under its installed name, compressed as Debian wants:
# cmake -DHELP2MAN=... -DPROGRAM=<built program> -DINSTALLED=<installed name> -DSUMMARY=<one line>
# -DINCLUDE=<file.h2m> -DOUTPUT=<page.gz> -P ManualPage.cmake. Run with no display, as the options need none.
# The help's last paragraph, "Exit status: ...", becomes the page's EXIT STATUS section, so that the page says
# what --help says, once.
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
# The programs speak of themselves by the name they are started under: a link of the installed name.
set(programs "${page}.programs")
set(named "${programs}/${INSTALLED}")
file(REMOVE_RECURSE "${programs}")
file(MAKE_DIRECTORY "${programs}/stand-in")
file(CREATE_LINK "${PROGRAM}" "${named}" SYMBOLIC)
foreach(option help version)
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${named}" "--${option}" OUTPUT_VARIABLE ${option}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(FIND "${help}" "\nExit status: " at)
if(at EQUAL -1)
    message(FATAL_ERROR "${INSTALLED} --help has no paragraph \"Exit status: ...\"")
endif()
math(EXPR after "${at} + 14")
string(SUBSTRING "${help}" ${after} -1 exit_status)
string(SUBSTRING "${help}" 0 ${at} help)
string(STRIP "${exit_status}" exit_status)
string(REPLACE "\\" "\\e" exit_status "${exit_status}")
string(REPLACE "-" "\\-" exit_status "${exit_status}")
file(READ "${INCLUDE}" include)
file(WRITE "${programs}/include.h2m" "${include}\n[EXIT STATUS]\n${exit_status}\n")
# help2man reads the help without its exit-status paragraph from a stand-in of the installed name.
file(WRITE "${programs}/help.txt" "${help}\n")
file(WRITE "${programs}/version.txt" "${version}")
set(stand_in "${programs}/stand-in/${INSTALLED}")
file(WRITE "${stand_in}" "#!/bin/sh\ncase \"$1\" in --help) exec cat '${programs}/help.txt' ;;"
                         " *) exec cat '${programs}/version.txt' ;; esac\n")
file(CHMOD "${stand_in}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND "${HELP2MAN}" --no-info "--name=${SUMMARY}" "--include=${programs}/include.h2m"
                        "--output=${page}" "${stand_in}"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${programs}")
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
