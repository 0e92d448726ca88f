# A program's manual page from its --help and --version, under its installed name, compressed as Debian wants:
# cmake -DHELP2MAN=... -DPROGRAM=<built program> -DINSTALLED=<installed name> -DSUMMARY=<one line> -DOUTPUT=<page.gz>
# -P ManualPage.cmake. Run with no display, as the rotator's options need none.
get_filename_component(program_name "${PROGRAM}" NAME)
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${HELP2MAN}" --no-info --no-discard-stderr
                        "--name=${SUMMARY}" "--output=${page}" "${PROGRAM}" COMMAND_ERROR_IS_FATAL ANY)
file(READ "${page}" text)
# The programs speak of themselves by the name they were built under; the page is of the installed command.
string(TOUPPER "${INSTALLED}" title)
string(REGEX REPLACE "\n\\.TH [^ ]+ " "\n.TH ${title} " text "${text}")
string(REGEX REPLACE "\"${program_name} ([0-9.]+)\"" "\"Orvo95 \\1\"" text "${text}")
string(REGEX REPLACE "\n\\.B ${program_name}\n" "\n.B ${INSTALLED}\n" text "${text}")
string(REGEX REPLACE "\n${program_name} \\\\-" "\n${INSTALLED} \\\\-" text "${text}")
file(WRITE "${page}" "${text}")
execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
