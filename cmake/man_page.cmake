# Writes a man page, gzipped, from its template and the built program's --help (run with
# cmake -P from packaging.cmake): the options' words live in the program only.
# In: PROGRAM (the command that runs it, a cross build's emulator first), TEMPLATE, SHARED (folder of the sections both pages carry), OUTPUT, PROJECT_VERSION,
# UDEV_RULE_PATH.
string(REGEX REPLACE "[.]gz$" "" page ${OUTPUT})
execute_process(COMMAND ${PROGRAM} --help OUTPUT_FILE ${page}.help COMMAND_ERROR_IS_FATAL ANY)
foreach(part synopsis options)
    execute_process(COMMAND awk -v part=${part} -f ${SHARED}/help_to_roff.awk ${page}.help
                    OUTPUT_VARIABLE roff COMMAND_ERROR_IS_FATAL ANY)
    string(TOUPPER ${part} name)
    string(STRIP "${roff}" ${name})
endforeach()
# The GPIO and serial set-ups belong on the page of a program that offers --gpio or --serial.
file(READ ${page}.help help)
set(sections parallel_port)
if(help MATCHES "\n  --gpio ")
    list(APPEND sections gpio)
endif()
if(help MATCHES "\n  --serial ")
    list(APPEND sections serial)
endif()
list(APPEND sections files)
foreach(section IN LISTS sections)
    file(READ ${SHARED}/${section}.roff text)
    string(TOUPPER ${section} name)
    string(CONFIGURE "${text}" ${name} @ONLY)
endforeach()
# The copyright and licence, as the program's --version tells them below its first line.
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE notice COMMAND_ERROR_IS_FATAL ANY)
string(FIND "${notice}" "\n" first_line_end)
math(EXPR first_line_end "${first_line_end} + 1")
string(SUBSTRING "${notice}" ${first_line_end} -1 notice)
string(STRIP "${notice}" notice)
string(REPLACE "\\" "\\e" notice "${notice}")
string(REPLACE "-" "\\-" notice "${notice}")
string(REPLACE "\n" "\n.br\n" COPYRIGHT "${notice}")
set(HARDWARE "${PARALLEL_PORT}${GPIO}${SERIAL}")
string(STRIP "${HARDWARE}" HARDWARE)
string(STRIP "${FILES}" FILES)
string(TIMESTAMP MAN_DATE "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH when set, for reproducible pages
configure_file(${TEMPLATE} ${page} @ONLY)
execute_process(COMMAND gzip -9n -c ${page} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
