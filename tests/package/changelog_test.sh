#!/usr/bin/env bash
# Checks the installed Debian changelog: compressed with gzip -9n, read by dpkg as the
# changelog of the package radixel at the project's version, no change over 80 characters
# a line (the trailer with the maintainer and the date may be longer, as lintian allows).
#   changelog_test.sh CHANGELOG.gz VERSION
set -euo pipefail
changelog=$1
version=$2
fail() {
    echo "changelog_test: $changelog: $*" >&2
    exit 1
}
[ -f "$changelog" ] || fail "not installed"
read -r magic flags mtime xfl < <(od -An -tx1 -N9 "$changelog" |
    awk '{print $1 $2, $4, $5 $6 $7 $8, $9}')
[ "$magic" = 1f8b ] || fail "not gzip-compressed"
{ (((0x$flags & 0x08) == 0)) && [ "$mtime" = 00000000 ] && [ "$xfl" = 02 ]; } ||
    fail "not compressed with gzip -9n (flags $flags, time $mtime, extra flags $xfl)"

plain=$(mktemp)
trap 'rm -f "$plain"' EXIT
gzip -dc "$changelog" >"$plain"
field() { dpkg-parsechangelog -l "$plain" -S "$1"; }
[ "$(field Source)" = radixel ] || fail "the package is '$(field Source)', not radixel"
[ "$(field Version)" = "$version" ] || fail "the newest entry is $(field Version), not $version"
[ -n "$(field Changes)" ] || fail "the newest entry lists no changes"
# dpkg-parsechangelog only warns about a malformed trailer; its messages are faults here.
messages=$(dpkg-parsechangelog -l "$plain" --all 2>&1 >/dev/null)
[ -z "$messages" ] || fail "dpkg-parsechangelog says: $messages"
longest=$(grep '^  ' "$plain" | LC_ALL=C.UTF-8 wc -L)
[ "$longest" -le 80 ] || fail "a line of the changes is $longest characters long"
echo "changelog_test: $changelog: radixel $version, $(grep -c '^radixel ' "$plain") entries"
