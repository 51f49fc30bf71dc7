# Sourced, after scripts/lib/xserver.sh, by the scripts that look at windows and click them:
# lookup by title, geometry, and clicks on a control found by its name in the window's Qt
# Designer form, so that no script carries pixel positions of its own.
#   x_windows TITLE               ids of the visible windows titled exactly TITLE
#   x_windows_are N TITLE         true when exactly N of them are visible
#   x_window_shown TITLE          true when at least one is
#   x_wait_window SECONDS TITLE   waits for one and prints its id; fails if none comes
#   x_active_is WINDOW            true when WINDOW has the input focus
#   x_map_state_is WINDOW STATE   true when xwininfo gives WINDOW this Map State (IsViewable,
#                                 IsUnMapped: minimised or hidden)
#   x_geometry WINDOW             sets X Y WIDTH HEIGHT: the client area on the screen
#   x_frame_extents WINDOW        sets LEFT RIGHT TOP BOTTOM: the frame the window manager adds
#   x_screen_size                 sets SCREEN_WIDTH SCREEN_HEIGHT
#   x_widget_rect FORM [NAME]     sets WIDGET_X WIDGET_Y WIDGET_WIDTH WIDGET_HEIGHT: widget NAME
#                                 of the .ui file FORM in its window; without NAME, the window
#   x_click_widget WINDOW FORM NAME [BUTTON]   clicks the middle of that widget in the real
#                                 WINDOW, with mouse button BUTTON (default 1)
#   x_list_windows                names every visible window, for a failure's report
# x_prefix names the script in the messages. TITLE is matched as a whole, as a regular
# expression (xdotool search --name).

x_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
x_windows_are() { [ "$(x_windows "$2" | wc -l)" -eq "$1" ]; }
x_window_shown() { x_windows "$1" >/dev/null; }
x_list_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "${x_prefix:-$(basename "$0" .sh)}:   window $w '$(xdotool getwindowname "$w")'"
    done
}

x_wait_window() { # SECONDS TITLE
    if wait_for "$1" x_window_shown "$2"; then
        x_windows "$2" | head -n 1
        return 0
    fi
    echo "${x_prefix:-$(basename "$0" .sh)}: no window titled '$2' within $1 s" >&2
    return 1
}

x_active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
x_map_state_is() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: $2\$"; }

x_geometry() { # WINDOW
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "X=" $4}
        /Absolute upper-left Y/{print "Y=" $4} /Width:/{print "WIDTH=" $2}
        /Height:/{print "HEIGHT=" $2}')"
}

# A window without a frame (override-redirect, or not yet managed) has no extents: all 0.
x_frame_extents() { # WINDOW
    LEFT=0 RIGHT=0 TOP=0 BOTTOM=0
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "$extents" ] && read -r LEFT RIGHT TOP BOTTOM <<<"$extents"
    return 0
}

x_screen_size() { read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdotool getdisplaygeometry); }

# The geometry rectangles of a form are relative to the parent widget; the form's own is its
# window, so its place on the screen does not count. Each form is read once per shell: the
# first line is the window, then one line per widget with a geometry of its own.
declare -gA x_form_rects=()
x_form_load() { # FORM
    local name rect
    [ -n "${x_form_rects["$1|"]:-}" ] && return 0
    {
        read -r rect && x_form_rects["$1|"]=$rect
        while read -r name rect; do x_form_rects["$1|$name"]=$rect; done
    } < <(python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET


def geometry(widget):
    for prop in widget.findall("property"):
        if prop.get("name") == "geometry":
            rect = prop.find("rect")
            return [int(rect.findtext(part)) for part in ("x", "y", "width", "height")]
    return None


def widgets(element, left, top):
    for child in element:
        rect = geometry(child) if child.tag == "widget" else None
        if rect is None:
            yield from widgets(child, left, top)
        else:
            x, y = left + rect[0], top + rect[1]
            yield child.get("name"), [x, y, rect[2], rect[3]]
            yield from widgets(child, x, y)


window = ET.parse(sys.argv[1]).getroot().find("widget")
print(0, 0, *geometry(window)[2:])
for name, rect in widgets(window, 0, 0):
    print(name, *rect)
PY
)
    [ -n "${x_form_rects["$1|"]:-}" ] || { echo "$x_prefix: cannot read the form $1" >&2; return 1; }
}

x_widget_rect() { # FORM [NAME]
    x_form_load "$1" || return 1
    local rect=${x_form_rects["$1|${2:-}"]:-}
    [ -n "$rect" ] || { echo "$x_prefix: no widget ${2:-} with a fixed geometry in $1" >&2; return 1; }
    read -r WIDGET_X WIDGET_Y WIDGET_WIDTH WIDGET_HEIGHT <<<"$rect"
}

# The form gives the layout at its own size; a window shown larger (a scale factor) has it
# scaled alike.
x_click_widget() { # WINDOW FORM NAME [BUTTON]
    local form_width form_height
    x_widget_rect "$2" || return 1
    form_width=$WIDGET_WIDTH form_height=$WIDGET_HEIGHT
    x_widget_rect "$2" "$3" || return 1
    x_geometry "$1"
    xdotool mousemove --window "$1" $(((WIDGET_X + WIDGET_WIDTH / 2) * WIDTH / form_width)) \
        $(((WIDGET_Y + WIDGET_HEIGHT / 2) * HEIGHT / form_height)) click "${4:-1}"
}
