#!/usr/bin/env bash
# Checks an installed manual page: compressed as Debian wants, rendered by man without a
# warning, with the sections a reader looks for; given the program, its options are
# exactly those that the program's --help lists.
#   man_page_test.sh PAGE.1.gz [PROGRAM]
set -euo pipefail
page=$1
program=${2:-}
fail() {
    echo "man_page_test: $page: $*" >&2
    exit 1
}
[ -f "$page" ] || fail "not installed"

# gzip -9n: no file name (flag bit 3), no time stamp (bytes 4 to 7), best compression
# (extra flags 2), so that the package is reproducible.
read -r magic flags mtime xfl < <(od -An -tx1 -N9 "$page" |
    awk '{print $1 $2, $4, $5 $6 $7 $8, $9}')
[ "$magic" = 1f8b ] || fail "not gzip-compressed"
(((0x$flags & 0x08) == 0)) || fail "the gzip header keeps the file name (use gzip -n)"
[ "$mtime" = 00000000 ] || fail "the gzip header keeps a time stamp (use gzip -n)"
[ "$xfl" = 02 ] || fail "not compressed with gzip -9"

# As lintian renders it: any message of groff or man is a fault of the page.
rendered=$(mktemp)
messages=$(mktemp)
trap 'rm -f "$rendered" "$messages"' EXIT
env -u MAN_KEEP_FORMATTING LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" \
    >"$rendered" 2>"$messages" || fail "man failed: $(cat "$messages")"
[ ! -s "$messages" ] || fail "man warns: $(cat "$messages")"

# The section headings, English or Russian.
for heading in 'NAME|ИМЯ' 'SYNOPSIS|ОБЗОР' 'DESCRIPTION|ОПИСАНИЕ' 'SEE ALSO|СМОТРИТЕ ТАКЖЕ'; do
    grep -Eqx "$heading" "$rendered" || fail "no section $heading"
done

[ -n "$program" ] || exit 0
# Options are the tags of the options section, set at its indent.
# A tag may give the short form first ("-h, --help") and a value ("--tasks=K"); it stands alone
# on its line or, when short, before its text. The long name is compared.
page_options=$(awk '/^[^ ]/ { inside = ($0 == "OPTIONS" || $0 == "ПАРАМЕТРЫ"); next }
    inside && /^       (-[[:alnum:]], )?--[a-z][a-z-]*(=[^ ]+)?(  .*)?$/ {
        match($0, /--[a-z][a-z-]*/); print substr($0, RSTART, RLENGTH) }' "$rendered" | sort)
help_options=$("$program" --help | grep -oE '^ +(-[[:alnum:]], +)?--[a-z][a-z-]*' |
    grep -oE -- '--[a-z][a-z-]*' | sort)
[ -n "$help_options" ] || fail "$program --help lists no options"
if [ "$page_options" != "$help_options" ]; then
    fail "the options differ from $program --help:
$(diff <(echo "$page_options") <(echo "$help_options") | sed -n 's/^</  only in the page:/p; s/^>/  only in --help:/p')"
fi
echo "man_page_test: $page: renders cleanly; options $(tr '\n' ' ' <<<"$page_options")"
