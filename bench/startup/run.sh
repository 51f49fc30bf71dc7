#!/usr/bin/env bash
# Start-up of radixel beside the smallest Qt Widgets window with the same widgets (labels, fields,
# buttons and their texts): the time from starting the program until a window of that process
# (_NET_WM_PID) shows its first frame under Xvfb with openbox (the first drawing into it, from the
# X server's Damage extension), the resident memory then, and the time until it was mapped.
# Not a test: it prints figures.
#   bench/startup/run.sh [path/to/radixel] [runs]      (default build/default/src/app/radixel, 15)
# It runs with DejaVu alone, with the system's fonts without Noto and with all of them. The three
# programs take turns, round by round, each round in another order; a ratio is the median of the
# rounds' own ratios, so that a slow spell of the machine weighs on both sides of it alike.
# Everything it starts, the X server included, runs on the same few cores (STARTUP_CPUS, taskset's
# list, default the last four; empty for no pinning).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:-$root/build/default/src/app/radixel}
runs=${2:-15}
[ -x "$program" ] || { echo "startup: no program at $program; build it first" >&2; exit 1; }
if [ -z "${STARTUP_PINNED:-}" ]; then
    last=$(($(nproc --all) - 1))
    cpus=${STARTUP_CPUS-$((last > 3 ? last - 3 : 0))-$last}
    if [ -n "$cpus" ]; then
        echo "startup: on cores $cpus (taskset)"
        STARTUP_PINNED=1 exec taskset -c "$cpus" "$0" "$program" "$runs"
    fi
fi

x_prefix=startup
. "$root/scripts/lib/xserver.sh"
. "$root/scripts/lib/xwindow.sh"
. "$root/scripts/lib/facts.sh"
work=$(mktemp -d)
chmod 700 "$work"
x_server_start "$work" 1280x1024

# The yardstick and the probe, built with the same compiler flags as a Release build.
flags=(-std=c++20 -O2 -fPIC)
c++ "${flags[@]}" "$here/minimal.cpp" -o "$work/minimal" $(pkg-config --cflags --libs Qt6Widgets)
c++ "${flags[@]}" "$here/mapwait.cpp" -o "$work/mapwait" -lXdamage -lX11
# The same yardstick linked against every library that radixel names beyond the yardstick's own
# (readelf's NEEDED entries), loaded whether used or not: what the libraries alone cost a start.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort; }
extra=($(comm -23 <(needed "$program") <(needed "$work/minimal")))
echo "startup: radixel links beyond the yardstick: ${extra[*]:-nothing}"
c++ "${flags[@]}" "$here/minimal.cpp" -o "$work/minimal-linked" -Wl,--no-as-needed \
    $(pkg-config --cflags --libs Qt6Widgets) "${extra[@]/#/-l:}" -Wl,--as-needed
# The yardstick gets the main window's size and every widget of its form, with its place and text;
# the kind comes from the name's prefix (Lbl, Edit, Btn), as the program names its controls.
x_widget_rect "$radixel_main_form"
minimal=("$work/minimal" "$WIDGET_WIDTH,$WIDGET_HEIGHT")
while IFS=$'\t' read -r name text; do
    case $name in
    Lbl*) kind=label ;;
    Edit*) kind=edit ;;
    Btn*) kind=button ;;
    *) echo "startup: no yardstick widget for $name" >&2; exit 1 ;;
    esac
    x_widget_rect "$radixel_main_form" "$name"
    minimal+=("$kind" "$WIDGET_X,$WIDGET_Y,$WIDGET_WIDTH,$WIDGET_HEIGHT" "$text")
done < <(python3 - "$radixel_main_form" <<'PY'
import sys
import xml.etree.ElementTree as ET

window = ET.parse(sys.argv[1]).getroot().find("widget")
for widget in window.iter("widget"):
    if widget is window:
        continue
    text = widget.findtext("property[@name='text']/string") or ""
    print(widget.get("name"), text.replace("\t", " ").replace("\n", " "), sep="\t")
PY
)
[ ${#minimal[@]} -gt 2 ] || { echo "startup: no widgets read from $radixel_main_form" >&2; exit 1; }

export XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8

# Two font sets, since font matching grows with the number of faces: the system's as installed,
# and the same without Noto (fonts-noto and its siblings, thousands of faces), which leaves what a
# minimal Debian has (DejaVu, URW). Each set says how many faces fc-list sees in it.
cat >"$work/no-noto.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/noto/*</glob></rejectfont></selectfont>
</fontconfig>
XML

# A small set: DejaVu alone, the few faces a minimal system has.
cat >"$work/small.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
</fontconfig>
XML

# Median of a column.
median() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{a[NR]=$1} END {
    print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
range() { awk -v c="$2" '{print $c}' "$1" | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {print lo "–" hi}'; }

# The median of the rounds' ratios of two columns of two files, line by line (a line is a round),
# and its spread (the middle half of the ratios). A line of mapwait has four columns.
pair_ratio() { paste -d' ' "$1" "$2" | awk -v c="$3" -v d="$(($3 + 4))" '{print $c / $d}' | sort -g |
    awk '{a[NR]=$1} END {
        m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
        printf "%.2f× (middle half %.2f–%.2f)", m, a[int(NR / 4) + 1], a[int(3 * NR / 4) + (NR % 4 ? 1 : 0)] }'; }

# run_set NAME [FONTCONFIG_FILE]: one warm-up start each fills the page cache; then each round
# starts the three programs once, beginning with another one each time.
run_set() {
    local name=$1 config=${2:-}
    if [ -n "$config" ]; then export FONTCONFIG_FILE=$config; else unset FONTCONFIG_FILE; fi
    echo
    echo "Font set: $name, $(fc-list | wc -l) faces (fc-list)"
    local linked=("$work/minimal-linked" "${minimal[@]:1}")
    "$work/mapwait" "${minimal[@]}" >/dev/null
    "$work/mapwait" "$program" >/dev/null
    "$work/mapwait" "${linked[@]}" >/dev/null
    : >"$work/minimal.txt"
    : >"$work/radixel.txt"
    : >"$work/linked.txt"
    local round turn
    for round in $(seq "$runs"); do
        for turn in 0 1 2; do
            case $(((round + turn) % 3)) in
            0) "$work/mapwait" "${minimal[@]}" >>"$work/minimal.txt" ;;
            1) "$work/mapwait" "$program" >>"$work/radixel.txt" ;;
            2) "$work/mapwait" "${linked[@]}" >>"$work/linked.txt" ;;
            esac
        done
    done
    echo "| Program | Time to first frame, ms | Processor time by then, ms | Resident memory, KiB | Time to mapped window, ms |"
    echo "|---|---|---|---|---|"
    local label file
    for label in minimal radixel linked; do
        file=$work/$label.txt
        case $label in
        minimal) printf '| minimal window, same widgets ' ;;
        radixel) printf '| radixel ' ;;
        linked) printf '| minimal window linked as radixel is ' ;;
        esac
        echo "| $(median "$file" 1) ($(range "$file" 1)) | $(median "$file" 3) ($(range "$file" 3)) | $(median "$file" 2) ($(range "$file" 2)) | $(median "$file" 4) ($(range "$file" 4)) |"
    done
    echo "(medians, ranges in brackets)"
    echo "radixel / minimal, median of $runs rounds' ratios: time to first frame $(pair_ratio "$work/radixel.txt" "$work/minimal.txt" 1), processor time $(pair_ratio "$work/radixel.txt" "$work/minimal.txt" 3), memory $(pair_ratio "$work/radixel.txt" "$work/minimal.txt" 2), time to mapped window $(pair_ratio "$work/radixel.txt" "$work/minimal.txt" 4)"
    echo "linked minimal / minimal, the same: time to first frame $(pair_ratio "$work/linked.txt" "$work/minimal.txt" 1), processor time $(pair_ratio "$work/linked.txt" "$work/minimal.txt" 3), memory $(pair_ratio "$work/linked.txt" "$work/minimal.txt" 2), time to mapped window $(pair_ratio "$work/linked.txt" "$work/minimal.txt" 4)"
}

run_set "small (DejaVu alone)" "$work/small.conf"
run_set "without Noto" "$work/no-noto.conf"
run_set "system"
if [ "$(fc-list | grep -ci noto)" = 0 ]; then
    echo "startup: no Noto fonts installed, so both sets are the same (apt-get install fonts-noto)" >&2
fi
