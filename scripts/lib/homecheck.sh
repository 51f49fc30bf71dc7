# The user's home as a run found it: the names below the data and configuration homes, where
# desktop menus, icons and settings go, listed before a run and compared after it. A test
# command writes only into its build tree and temporary folders.
#   . scripts/lib/homecheck.sh
#   home_check_begin          (lists the home now)
#   ... the run ...
#   home_check_end LABEL      (fails, naming each path added or removed, if the home changed)

home_check_roots() {
    local roots=("$HOME/.local/share" "$HOME/.config")
    [ -n "${XDG_DATA_HOME:-}" ] && roots+=("$XDG_DATA_HOME")
    [ -n "${XDG_CONFIG_HOME:-}" ] && roots+=("$XDG_CONFIG_HOME")
    printf '%s\n' "${roots[@]}" | sort -u
}

home_check_listing() {
    local root
    while read -r root; do
        [ -d "$root" ] && find "$root" -mindepth 1 -printf '%p\n' 2>/dev/null
    done < <(home_check_roots)
    return 0
}

home_check_begin() {
    home_check_before=$(mktemp)
    home_check_listing | sort >"$home_check_before"
}

home_check_end() { # LABEL
    local after changes
    after=$(mktemp)
    home_check_listing | sort >"$after"
    changes=$(diff "$home_check_before" "$after" | sed -n 's/^> /  added:   /p; s/^< /  removed: /p')
    rm -f "$home_check_before" "$after"
    if [ -n "$changes" ]; then
        echo "$1: the run changed the user's home (data and configuration homes):" >&2
        echo "$changes" | head -40 >&2
        return 1
    fi
    echo "$1: the user's home is as the run found it"
}
