# Sourced by the checks of the project's own scripts: a work folder removed at exit, and each
# miss said and counted in failures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
miss() { echo "FAILED: $*"; failures=$((failures + 1)); }
