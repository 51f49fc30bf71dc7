#!/bin/bash
# `radixel --export` end to end, through the real program with no display: a PDF of numbered
# pages with the working and the answer, a PNG and an SVG; on bad input one Russian line on
# standard error, a non-zero status, and no file written (an older one of the name kept); a class
# set of variants with its key and solutions, the same again from its number.
set -euo pipefail
radixel=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pdf="$work/25,375 из 10 в 2.pdf"
"$radixel" --export "$pdf" 10 2 25.375 2>"$work/err" || fail "PDF: status $?: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "PDF: said $(cat "$work/err")"
text=$(pdftotext -enc UTF-8 "$pdf" -)
for says in "Задача" "Целая часть" "11001,011" "Проверка" "Страница 1 из "; do
    grep -qF "$says" <<<"$text" || fail "PDF: no «$says» in: $text"
done
# A teacher's three sheets: every word inside margins of 15 mm (42.5 pt) on A4, none under 9 pt,
# every page numbered «Страница N из M».
hex=$(printf 'F%.0s' {1..300})
for task in "10 2 25,375" "10 2 0,1" "16 10 $hex"; do
    # shellcheck disable=SC2086 # the task is words
    "$radixel" --export "$work/task.pdf" $task || fail "$task: status $?"
    pages=$(pdfinfo "$work/task.pdf" | awk '/^Pages:/ { print $2 }')
    pdftotext -bbox -enc UTF-8 "$work/task.pdf" - | awk -v pages="$pages" -v task="${task:0:20}" '
        /<page / { ++page; match($0, /width="[0-9.]+"/); width = substr($0, RSTART + 7, RLENGTH - 8)
                   match($0, /height="[0-9.]+"/); height = substr($0, RSTART + 8, RLENGTH - 9) }
        /<word / {
            split($0, f, "\"")
            xmin = f[2]; ymin = f[4]; xmax = f[6]; ymax = f[8]
            word = $0; sub(/.*">/, "", word); sub(/<\/word>.*/, "", word)
            if (xmin < 42 || ymin < 42 || xmax > width - 42 || ymax > height - 42)
                { print task ": «" word "» outside the margins on page " page; bad = 1 }
            if (ymax - ymin < 9) { print task ": «" word "» under 9 pt"; bad = 1 }
            if (previous == "Страница" && word == page) ++numbered
            previous = word
        }
        END { if (numbered != pages) { print task ": " numbered + 0 " of " pages " pages numbered"; bad = 1 }
              exit bad }' || fail "$task: pages as above"
done

"$radixel" --export "$work/sheet.png" 16 2 1A,8 || fail "PNG: status $?"
[[ $(head -c 4 "$work/sheet.png" | od -An -c | tr -d ' ') == '211PNG' ]] || fail "PNG: not a PNG"
"$radixel" --export "$work/sheet.svg" 10 2 0,1 || fail "SVG: status $?"
grep -q "<svg" "$work/sheet.svg" || fail "SVG: not an SVG"

# Bad input: the arguments, the status, what standard error says.
cases=(
    "1|Ошибка ввода числа. Цифры в записи числа должны быть меньше|10 2 12A"
    "1|Ошибка ввода системы счисления Основание должно быть между 2 и 16|17 2 5"
    "2|не хватает параметров|10 2"
    "2|лишние параметры|10 2 5 6"
)
echo "older" >"$work/kept.pdf"
for row in "${cases[@]}"; do
    IFS='|' read -r status says arguments <<<"$row"
    # shellcheck disable=SC2086 # the arguments are words
    if "$radixel" --export "$work/kept.pdf" $arguments 2>"$work/err"; then
        fail "$arguments: written"
    else
        got=$?
    fi
    [[ $got == "$status" ]] || fail "$arguments: status $got, not $status"
    [[ $(wc -l <"$work/err") == 1 ]] || fail "$arguments: said $(cat "$work/err")"
    grep -qF "radixel: $says" "$work/err" || fail "$arguments: said $(cat "$work/err")"
    [[ $(cat "$work/kept.pdf") == older ]] || fail "$arguments: the older file changed"
done
for name in "$work/sheet.txt" "$work/no such folder/sheet.pdf"; do
    if "$radixel" --export "$name" 10 2 5 2>"$work/err"; then
        fail "$name: written"
    else
        got=$?
    fi
    [[ $got != 0 && ! -e $name && $(wc -l <"$work/err") == 1 ]] ||
        fail "$name: status $got, said $(cat "$work/err")"
done

# A class set of variants: a page for each, the key, the solutions, and the set's number said.
set_pdf="$work/Перевод чисел, набор 2027.pdf"
said=$("$radixel" --export "$set_pdf" --variants=30 --kind=10-2 --kind=2-10 --kind=10-2:fraction \
    --kind=2-16 --set=2027 --solutions 2>"$work/err") || fail "variants: status $?: $(cat "$work/err")"
[[ $said == "Набор 2027" ]] || fail "variants: said «$said»"
text=$(pdftotext -enc UTF-8 "$set_pdf" -)
for n in $(seq 1 30); do
    # A page after the first begins with a form feed.
    grep -qxE $'\f?'"Вариант $n" <<<"$text" || fail "variants: no header «Вариант $n»"
    grep -qF "Вариант $n, задача 4" <<<"$text" || fail "variants: no solution of variant $n"
done
grep -qF "Ответы · Набор 2027" <<<"$text" || fail "variants: no key"
again="$work/again.pdf"
"$radixel" --export "$again" --variants=30 --kind=10-2 --kind=2-10 --kind=10-2:fraction \
    --kind=2-16 --set=2027 --solutions >/dev/null || fail "variants again: status $?"
[[ $(pdftotext -enc UTF-8 "$again" -) == "$text" ]] || fail "variants: the same number gave another set"
variant_cases=(
    "число вариантов должно быть от 1 до 40, а не 0|--variants=0 --kind=10-2"
    "вид задач «10-2» даёт только 125 разных чисел, а нужно 400|--variants=40 --tasks=10 --kind=10-2"
    "неизвестный вид задач «10-2:bogus»|--variants=2 --kind=10-2:bogus"
    "непонятный параметр «--steps»; запуск: radixel --export|--variants=2 --kind=10-2 --steps"
)
for row in "${variant_cases[@]}"; do
    IFS='|' read -r says arguments <<<"$row"
    # shellcheck disable=SC2086 # the arguments are words
    if "$radixel" --export "$work/kept.pdf" $arguments 2>"$work/err"; then
        fail "$arguments: written"
    else
        got=$?
    fi
    [[ $got == 2 ]] || fail "$arguments: status $got, not 2"
    grep -qF "radixel: $says" "$work/err" || fail "$arguments: said $(cat "$work/err")"
    [[ $(cat "$work/kept.pdf") == older ]] || fail "$arguments: the older file changed"
done
echo "export: all cases passed"
