# Writes a man page, gzipped, from its template and the built program's --help (run with
# cmake -P from packaging.cmake): the options' words live in the program only.
# In: PROGRAM, TEMPLATE, SHARED (folder of the sections both pages carry), OUTPUT, PROJECT_VERSION,
# UDEV_RULE_PATH.
foreach(part synopsis options)
    execute_process(COMMAND ${PROGRAM} --help
                    COMMAND awk -v part=${part} -f ${SHARED}/help_to_roff.awk
                    OUTPUT_VARIABLE roff RESULTS_VARIABLE statuses)
    if(NOT statuses MATCHES "^0;0$")
        message(FATAL_ERROR "${PROGRAM} --help | help_to_roff.awk: exit statuses ${statuses}")
    endif()
    string(TOUPPER ${part} name)
    string(STRIP "${roff}" ${name})
endforeach()
foreach(section hardware files)
    file(READ ${SHARED}/${section}.roff text)
    string(TOUPPER ${section} name)
    string(CONFIGURE "${text}" text @ONLY)
    string(STRIP "${text}" ${name})
endforeach()
string(TIMESTAMP MAN_DATE "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH when set, for reproducible pages
string(REGEX REPLACE "[.]gz$" "" page ${OUTPUT})
configure_file(${TEMPLATE} ${page} @ONLY)
execute_process(COMMAND gzip -9n -c ${page} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page}: ${status}")
endif()
