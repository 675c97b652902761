# Writes the page's files into one C++ source as raw strings (run with cmake -P): the program
# serves them itself, with nothing fetched and no build step of the page's own.
# In: OUTPUT, and NAMES and FILES, lists of the same length.
set(source "// Made by web/embed.cmake from web/page/; edit those.\nnamespace web {\n")
foreach(name file IN ZIP_LISTS NAMES FILES)
    file(READ ${file} text)
    string(APPEND source "extern const char* const ${name};\nconst char* const ${name} = R\"saa1057(${text})saa1057\";\n")
endforeach()
string(APPEND source "}  // namespace web\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
