#!/usr/bin/env bash
# help_to_roff.awk on a help text with each thing it meets: a usage that goes on in an indented
# line, headings, an option whose text goes on below it, one whose text starts on the next
# line, a closing note of plain lines, roff's special characters (\ - ' and a leading dot).
#   help_to_roff_test.sh AWK-FILE
set -euo pipefail
awk_file=$1

help='Usage: tool [--mode M] [--lines CHIP:A,B]
            [--port DEVICE | --trace]
Does a thing on a port.

Word A, one of:
  --mode M        the mode'"'"'s name, '"'"'fast'"'"' or C:\x
  --step S        .5 or 1
                  and more
  --lines CHIP:A,B
                  three lines: CHIP is a path,
                  a name or a label
Bus:
  --port <DEVICE>  the port; default /dev/x-y
  -h, --help      print this help and exit

Other options are taken too,
such as -x.

Exit status: 0 done, 2 bad arguments.'

expected_synopsis='.B tool
[\-\-mode M] [\-\-lines CHIP:A,B]
[\-\-port DEVICE | \-\-trace]'
expected_options='.SS "Word A, one of"
.TP
\fB\-\-mode\fR \fIM\fR
the mode\(aqs name, \(aqfast\(aq or C:\ex
.TP
\fB\-\-step\fR \fIS\fR
\&.5 or 1
and more
.TP
\fB\-\-lines\fR \fICHIP:A,B\fR
three lines: CHIP is a path,
a name or a label
.SS "Bus"
.TP
\fB\-\-port\fR \fI<DEVICE>\fR
the port; default /dev/x\-y
.TP
\fB\-h\fR, \fB\-\-help\fR
print this help and exit
.PP
Other options are taken too,
such as \-x.'

status=0
for part in synopsis options; do
    expected_name=expected_$part
    got=$(awk -v part="$part" -f "$awk_file" <<< "$help")
    if [[ "$got" != "${!expected_name}" ]]; then
        echo "FAILED: part=$part"$'\n'"--- expected"$'\n'"${!expected_name}"$'\n'"--- got"$'\n'"$got"
        status=1
    fi
done
((status == 0)) && echo "help_to_roff.awk: the synopsis and the options as expected"
exit $status
