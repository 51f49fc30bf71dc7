# The user's home as a run found it: the names below the data and configuration homes, where
# desktop menus, icons and settings go, each file with its size and time of change, listed
# before a run and compared after it. A test command writes only into its build tree and
# temporary folders: a settings file rewritten counts as much as one added.
#   . scripts/lib/homecheck.sh
#   home_check_begin          (lists the home now)
#   ... the run ...
#   home_check_end LABEL      (fails, naming each path added, removed or changed, if the home
#                              changed)

home_check_roots() {
    local roots=("$HOME/.local/share" "$HOME/.config")
    [ -n "${XDG_DATA_HOME:-}" ] && roots+=("$XDG_DATA_HOME")
    [ -n "${XDG_CONFIG_HOME:-}" ] && roots+=("$XDG_CONFIG_HOME")
    printf '%s\n' "${roots[@]}" | sort -u
}

home_check_listing() {
    local root
    while read -r root; do
        # A folder by its name alone: what changes in it is listed below it.
        [ -d "$root" ] && find "$root" -mindepth 1 \( -type d -printf '%p\td\n' \) -o \
            -printf '%p\t%y %s %T@\n' 2>/dev/null
    done < <(home_check_roots)
    return 0
}

home_check_begin() {
    home_check_before=$(mktemp)
    home_check_listing | LC_ALL=C sort -t "$(printf '\t')" -k1,1 >"$home_check_before"
}

home_check_end() { # LABEL
    local after changes
    after=$(mktemp)
    home_check_listing | LC_ALL=C sort -t "$(printf '\t')" -k1,1 >"$after"
    changes=$(LC_ALL=C join -t "$(printf '\t')" -a 1 -a 2 -e - -o 0,1.2,2.2 "$home_check_before" "$after" |
        awk -F '\t' '$3 == "-" { print "  removed: " $1; next }
                     $2 == "-" { print "  added:   " $1; next }
                     $2 != $3 { print "  changed: " $1 }')
    rm -f "$home_check_before" "$after"
    if [ -n "$changes" ]; then
        echo "$1: the run changed the user's home (data and configuration homes):" >&2
        echo "$changes" | head -40 >&2
        return 1
    fi
    echo "$1: the user's home is as the run found it"
}
