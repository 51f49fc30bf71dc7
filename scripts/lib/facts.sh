# Sourced by the scripts that need a fact of the project. The facts are CMake's
# (cmake/RadixelFacts.cmake), written into each build tree as facts.sh when it is configured;
# no script carries a copy, nor reads them out of the sources.
#   RADIXEL_FACTS=FILE     the facts file to read: the tests get their tree's from CTest;
#                          otherwise build/default/facts.sh (cmake --preset default makes it)
#   radixel_fact NAME      prints the fact NAME (RADIXEL_APP_ID, RADIXEL_APP_TITLE,
#                          RADIXEL_INSTANCE_MARKER, RADIXEL_ICON_SIZES, RADIXEL_VERSION, ...)
# Call it as
#   id=$(radixel_fact RADIXEL_APP_ID) || exit 1
# and $radixel_main_form is the main window's form, whose geometry places its controls.
# Without a facts file the sourcing script stops, saying which tree to configure.

facts_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
facts_file=${RADIXEL_FACTS:-$facts_root/build/default/facts.sh}

facts_fail() { echo "${x_prefix:-$(basename "$0" .sh)}: $*" >&2; }

if [ ! -f "$facts_file" ]; then
    facts_fail "no facts file $facts_file; configure the build tree first (cmake --preset default)"
    exit 1
fi
# shellcheck source=/dev/null
. "$facts_file"
radixel_main_form=$RADIXEL_MAIN_FORM

radixel_fact() { # NAME
    case "$1" in
    RADIXEL_[A-Z0-9_]*) ;;
    *) facts_fail "$1 is not a fact's name"; return 1 ;;
    esac
    [ -n "${!1:-}" ] || { facts_fail "no fact $1 in $facts_file"; return 1; }
    echo "${!1}"
}
