#!/usr/bin/env bash
# Loads the completion of radixel-convert the way bash-completion does, on demand from
# its completions directories, and checks what it offers against a table of command
# lines: the bases 2 to 16 for the two bases, the options of --help (none after "--"),
# the file names where no base or option fits and after a redirection.
#   completion_test.sh PROGRAM [DATA_DIR]
# DATA_DIR is searched as XDG_DATA_DIRS (DATA_DIR/bash-completion/completions), as for a
# tree installed elsewhere than /usr; without it the system's directories are.
set -eo pipefail
program=$1
fail() {
    echo "completion_test: $*" >&2
    exit 1
}
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || fail "bash-completion is not installed ($loader)"
[ -z "${2:-}" ] || export XDG_DATA_DIRS=$2
# The user's own completions must not stand in for the installed one.
BASH_COMPLETION_USER_DIR=$(mktemp -d)
export BASH_COMPLETION_USER_DIR
trap 'rmdir "$BASH_COMPLETION_USER_DIR"' EXIT

# shellcheck source=/dev/null
. "$loader"
__load_completion radixel-convert || fail "bash-completion finds no completion for radixel-convert"
registered=$(complete -p radixel-convert) || fail "loading it defined no completion"
[[ $registered =~ -F\ ([^ ]+)\ radixel-convert$ ]] || fail "not a completion function: $registered"
function=${BASH_REMATCH[1]}
# The completion reads the options from the program's --help, found as the shell finds it.
PATH=$(cd "$(dirname "$program")" && pwd):$PATH
set -u

# What the completion offers for the command line LINE, completed at its end: sorted,
# one line.
offered() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function" radixel-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

bases=$(seq 2 16 | sort | tr '\n' ' ' | sed 's/ $//')
# The long options; one that takes a value is offered with its "=".
options=$("$program" --help | grep -oE '^ +(-[[:alnum:]], +)?--[a-z][a-z-]*=?' |
    grep -oE -- '--[a-z][a-z-]*=?' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$options" ] || fail "$program --help lists no options"
without() { tr ' ' '\n' <<<"$options" | grep -vx -- "$1" | tr '\n' ' ' | sed 's/ $//'; }

# File names are completed in a folder of the test's own.
files_dir=$(mktemp -d)
trap 'rmdir "$BASH_COMPLETION_USER_DIR"; rm -rf "$files_dir"' EXIT
cd "$files_dir"
touch numbers.txt numbers.csv 17-list
mkdir data
files="17-list data numbers.csv numbers.txt"
numbers="numbers.csv numbers.txt"

failures=0
check() { # command line, what it must offer
    local got
    got=$(offered "$1")
    if [ "$got" != "$2" ]; then
        echo "completion_test: '$1' offers '$got', expected '$2'" >&2
        failures=$((failures + 1))
    fi
}
check "radixel-convert " "$bases"
check "radixel-convert 1" "10 11 12 13 14 15 16"
check "radixel-convert 16 " "$bases"
check "radixel-convert 16 1" "10 11 12 13 14 15 16"
check "radixel-convert 1 --exact 2" "2"
# Where no base fits, the file names.
check "radixel-convert 16 2 " "$files"
check "radixel-convert 16 2 num" "$numbers"
check "radixel-convert --steps 16 2 f" ""
check "radixel-convert 17" "17-list"
# A redirection takes a file name, and is none of the arguments.
check "radixel-convert 10 2 < " "$files"
check "radixel-convert 10 2 < num" "$numbers"
check "radixel-convert 10 2 > num" "$numbers"
check "radixel-convert 10 2 2> num" "$numbers"
check "radixel-convert < numbers.txt 1" "10 11 12 13 14 15 16"
check "radixel-convert 10 < numbers.txt " "$bases"
check "radixel-convert -" "$options"
check "radixel-convert --" "$options"
check "radixel-convert --s" "--set= --steps"
check "radixel-convert --st" "--steps"
check "radixel-convert --format " "gift text"
check "radixel-convert --format=g" "gift"
check "radixel-convert --variants 3 --kind 2-1" "2-10 2-16"
check "radixel-convert --variants 3 --kind=2-1" "2-10 2-16"
check "radixel-convert --tasks " ""
# A set of variants takes no bases.
check "radixel-convert --variants 3 --kind 10-2 " "$files"
check "radixel-convert --variants=3 " "$files"
check "radixel-convert 16 2 ff --e" "--exact"
check "radixel-convert --ch" "--check"
check "radixel-convert --steps --" "$(without --steps)"
check "radixel-convert --help " ""
check "radixel-convert -h " ""
check "radixel-convert --version --" ""
# After "--" the words are the bases and the number, whatever they begin with.
check "radixel-convert -- " "$bases"
check "radixel-convert -- -" ""
check "radixel-convert --steps -- --help " "$bases"
check "radixel-convert 16 -- 2 " "$files"
check "radixel-convert -x " "$bases"
[ "$failures" -eq 0 ] || fail "$failures command lines completed wrongly"
echo "completion_test: $registered: every command line completes as expected"
