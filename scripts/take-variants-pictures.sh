#!/usr/bin/env bash
# Takes the pictures of a class set of variants for the README from the PDF that
# `radixel --export` writes with no display: set 2027, 30 variants of four tasks.
#   docs/variants-page.png   the first variant's page
#   docs/variants-key.png    the answer key
#   scripts/take-variants-pictures.sh [path/to/radixel]   (default build/default/src/app/radixel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
radixel=${1:-$root/build/default/src/app/radixel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
pdf=$work/set.pdf
"$radixel" --export "$pdf" --variants=30 --kind=10-2 --kind=2-10 --kind=10-2:fraction \
    --kind=2-16 --set=2027 >/dev/null
# The key follows the 30 variants' pages.
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$root/docs/variants-page"
pdftoppm -png -r 60 -f 31 -l 31 -singlefile "$pdf" "$root/docs/variants-key"
echo "docs/variants-page.png docs/variants-key.png"
