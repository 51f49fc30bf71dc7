# The environment every wine prefix of the tests runs in, sourced by each script that makes one.
# No prompts to install wine's .NET and browser engine (no program needs them), and no menu
# builder: an installer run in a prefix would otherwise add its shortcuts to the user's desktop
# menus, pointing into a prefix deleted a minute later.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=${WINEDEBUG:--all}
