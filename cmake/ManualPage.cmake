# A program's manual page from its --help and --version and the sections of an include file (help2man's
# --include: DESCRIPTION, FILES, EXIT STATUS, SEE ALSO), under its installed name, compressed as Debian wants:
# cmake -DHELP2MAN=... -DPROGRAM=<built program> -DINSTALLED=<installed name> -DSUMMARY=<one line>
# -DINCLUDE=<file.h2m> -DOUTPUT=<page.gz> -P ManualPage.cmake. Run with no display, as the options need none.
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
# The programs speak of themselves by the name they are started under: a link of the installed name.
set(named "${page}.programs/${INSTALLED}")
file(REMOVE_RECURSE "${page}.programs")
file(MAKE_DIRECTORY "${page}.programs")
file(CREATE_LINK "${PROGRAM}" "${named}" SYMBOLIC)
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${HELP2MAN}" --no-info --no-discard-stderr
                        "--name=${SUMMARY}" "--include=${INCLUDE}" "--output=${page}" "${named}"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${page}.programs")
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
