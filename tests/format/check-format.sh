#!/usr/bin/env bash
# Fails when a C++ file of the source tree differs from what clang-format makes of it with the
# root's .clang-format, and names each such file.
#   check-format.sh SOURCE_DIR [CLANG_FORMAT]
set -euo pipefail
source_dir=$1
clang_format=${2:-clang-format}
cd "$source_dir"

# The files git knows in a checkout, so that a build tree or a scratch file inside it is not
# judged; every C++ file below the tree otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C++ file found in $source_dir" >&2; exit 1; }

unformatted=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    "$clang_format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: ${#unformatted[@]} file(s) differ from clang-format (run clang-format -i):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files as clang-format writes them"
