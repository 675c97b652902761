# Turns a program's --help text into roff for its man page, so that the page and --help share one
# source: the program. With part=synopsis it gives the usage line (and the indented lines that
# go on with it); with part=options, each "  --option ARG   text" line becomes a tagged paragraph
# (deeper-indented lines go on with its text), each heading ("Word A, one of:") a subsection and
# a note of plain lines a paragraph.
# The description under the usage line and the closing notes (exit status) are the page's own
# sections.

function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    gsub(/'/, "\\(aq", text)
    sub(/^[.]/, "\\\\\\&.", text)  # a line that starts with a dot would be a request
    return text
}

# "-h, --help" or "--port <DEVICE>": options bold, their arguments italic.
function tag(text,    words, count, i, out, word, comma) {
    count = split(text, words, " ")
    for (i = 1; i <= count; i++) {
        word = words[i]
        comma = sub(/,$/, "", word) ? "," : ""
        out = out (i > 1 ? " " : "") (word ~ /^-/ ? "\\fB" : "\\fI") roff(word) "\\fR" comma
    }
    return out
}

NR == 1 {
    usage = 1
    if (part == "synopsis") {
        sub(/^Usage: +/, "")
        name = $1
        sub(/^[^ ]+ +/, "")
        print ".B " roff(name)
        print roff($0)
    }
    next
}
# A long usage goes on in indented lines.
usage && /^ / {
    if (part == "synopsis") {
        sub(/^ +/, "")
        print roff($0)
    }
    next
}
{ usage = 0 }
part != "options" { next }
!body { body = ($0 == ""); next }
/^  -/ {
    line = substr($0, 3)
    if (match(line, /  +/)) {
        print ".TP"
        print tag(substr(line, 1, RSTART - 1))
        print roff(substr(line, RSTART + RLENGTH))
    } else {
        print ".TP"
        print tag(line)
    }
    next
}
/^   +[^ ]/ {
    sub(/^ +/, "")
    print roff($0)
    next
}
/^[^ ].*:$/ && $0 != "Options:" {
    sub(/:$/, "")
    print ".SS \"" roff($0) "\""
    next
}
/^$/ { note = 0; next }
/^[^ ]/ && !/^Exit status:/ && $0 != "Options:" {
    if (!note) print ".PP"
    note = 1
    print roff($0)
}
