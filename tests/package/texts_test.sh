#!/usr/bin/env bash
# The texts the desktop and the software centres read, where `cmake --install` puts them: the
# desktop entry's and the metainfo's categories are the one set of the facts, and the metainfo
# names the publisher of the facts. scripts/check-package.sh reads the same back from the
# package, with its description.
#   texts_test.sh DATA_DIR          (the tree's share directory; the facts come from CTest)
set -euo pipefail
share=$1
. "$(dirname "$0")/../../scripts/lib/facts.sh"
id=$(radixel_fact RADIXEL_APP_ID) || exit 1
categories=$(radixel_fact RADIXEL_CATEGORIES) || exit 1
publisher=$(radixel_fact RADIXEL_PUBLISHER) || exit 1
fail() {
    echo "texts_test: $*" >&2
    exit 1
}
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] && [ -f "$metainfo" ] || fail "no desktop entry or metainfo under $share"

sorted() { tr ' ;' '\n\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'; }
want=$(sorted <<<"$categories")
in_desktop=$(sed -n 's/^Categories=//p' "$desktop" | sorted)
in_metainfo=$(grep -o '<category>[^<]*</category>' "$metainfo" | sed 's/<[^>]*>//g' | sorted)
[ "$in_desktop" = "$want" ] || fail "the desktop entry's categories are '$in_desktop', not '$want'"
[ "$in_metainfo" = "$want" ] || fail "the metainfo's categories are '$in_metainfo', not '$want'"
developers=$(grep -o '<developer_name[^>]*>[^<]*</developer_name>' "$metainfo" | sed 's/<[^>]*>//g')
[ "$developers" = "$publisher" ] || fail "the metainfo names '$developers', not '$publisher'"
echo "texts_test: categories $want in both, developer $publisher"
