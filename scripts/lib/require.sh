# Sourced by the test scripts that need programs from Debian packages, before they start any.
#   require_commands COMMAND...   notes each command that is not on PATH
#   require_missing NAME          notes something else that is not installed
#   require_all                   with anything noted, says what and exits 1
require_noted=()

require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null || require_noted+=("$command")
    done
}

require_missing() { require_noted+=("$1"); }

require_all() {
    if [ ${#require_noted[@]} -gt 0 ]; then
        echo "$(basename "$0" .sh): missing ${require_noted[*]}; run scripts/deps.sh" >&2
        exit 1
    fi
}
