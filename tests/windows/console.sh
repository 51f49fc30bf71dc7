#!/usr/bin/env bash
# radixel-convert.exe writing to a console: under a pseudo-terminal wine gives the program a
# console, so its text goes out through WriteConsoleW and must reach the terminal as the same
# Russian text and the locale's ",".
#   console.sh wine-run.sh PREFIX radixel-convert.exe LOCPATH
# wine writes the console to the terminal in the charset of the Unix locale, so ru_RU.UTF-8 must
# exist for it: LOCPATH names the one the command-line tests compile.
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
run=$1 prefix=$2 program=$3 locales=$4
failures=0
"$run" "$prefix" cmd /c exit >/dev/null 2>&1 # makes the prefix if no test has yet

# What the terminal shows, without wine's cursor sequences and carriage returns.
on_console() { # locale, arguments...
    local locale=$1
    shift
    # The locale goes to wine only: bash, which script starts, warns when the system lacks it.
    script -qec "$(printf '%q ' env LOCPATH="$locales" LC_ALL="$locale" WINEPREFIX="$prefix" WINEDEBUG=-all \
        wine "$program" "$@")" /dev/null |
        sed -e 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r'
}
expect() { # what, expected, actual
    if [ "$2" = "$3" ]; then
        echo "console: $1: $3"
    else
        echo "console: FAIL: $1: '$3', not '$2'" >&2
        failures=$((failures + 1))
    fi
}

# The console wraps its lines at 80 columns: the messages checked here fit in one.
expect "a Russian message" "radixel-convert: неизвестный параметр «--x»." \
    "$(on_console ru_RU.UTF-8 --x | head -n 1)"
expect "the decimal comma" "1,66666666666667" "$(on_console ru_RU.UTF-8 3 10 1,2)"
expect "the usage" "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО]" \
    "$(on_console ru_RU.UTF-8 --help | head -n 1)"
expect "the help asked as Windows asks" \
    "Использование: radixel-convert [ПАРАМЕТР]... ОСНОВАНИЕ НОВОЕ_ОСНОВАНИЕ [ЧИСЛО]" \
    "$(on_console ru_RU.UTF-8 '/?' | head -n 1)"
exit $((failures > 0))
