# Sourced by the scripts that need a fact of the project without a build tree. Each fact is
# read from the one place that defines it, so that no script carries a copy that can go stale.
#   radixel_fact NAME          the value of set(NAME value...) in cmake/RadixelFacts.cmake
#   radixel_version            the VERSION given to project() in CMakeLists.txt
#   radixel_code_string NAME   the text of the string constant NAME defined once in src/
# Each prints the value, or says what it could not find and fails; call them as
#   id=$(radixel_fact RADIXEL_APP_ID) || exit 1
# and $radixel_main_form is the main window's form, whose geometry places its controls.

facts_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
radixel_main_form=$facts_root/src/app/mainform.ui

facts_fail() { echo "${x_prefix:-$(basename "$0" .sh)}: $*" >&2; }

# Only a plain one-line set() of literal words is read; a fact computed from others is not a
# thing a shell script can know without CMake, and must be passed in by it instead.
radixel_fact() { # NAME
    local file=$facts_root/cmake/RadixelFacts.cmake value
    value=$(sed -n "s/^set($1 \([^\"\$()]*\))\$/\1/p" "$file")
    [ -n "$value" ] && [ "$(wc -l <<<"$value")" -eq 1 ] ||
        { facts_fail "no plain set($1 ...) in $file"; return 1; }
    echo "$value"
}

radixel_version() {
    local file=$facts_root/CMakeLists.txt value
    value=$(sed -n '/^project(/,/)/s/^[[:space:]]*VERSION[[:space:]]\{1,\}\([0-9.]\{1,\}\).*/\1/p' \
        "$file")
    [ -n "$value" ] && [ "$(wc -l <<<"$value")" -eq 1 ] ||
        { facts_fail "no VERSION in the project() of $file"; return 1; }
    echo "$value"
}

# Matches the definitions written as `NAME = u"text";` (or without the u); there must be
# exactly one in the sources.
radixel_code_string() { # NAME
    local found
    found=$(grep -rhoE "\\b$1 = u?\"[^\"]*\";" "$facts_root/src" | sed 's/^[^"]*"\(.*\)";$/\1/')
    [ -n "$found" ] && [ "$(wc -l <<<"$found")" -eq 1 ] ||
        { facts_fail "not exactly one string constant $1 in $facts_root/src"; return 1; }
    echo "$found"
}
