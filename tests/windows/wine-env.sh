# The environment every wine prefix of the tests runs in, sourced first by each script that runs
# wine (it may start the script again).
# No prompts to install wine's .NET and browser engine (no program needs them), and no menu
# builder: an installer run in a prefix would otherwise add its shortcuts to the user's desktop
# menus, pointing into a prefix deleted a minute later.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Quiet, but for the two channels that say why a program could not start (its address space, a
# missing library): without them such a start ends without a word.
export WINEDEBUG=${WINEDEBUG:--all,err+virtual,err+module}

# Debian's wine64 is linked at 0x7d000000 and starts without wine's preloader, so the kernel puts
# its heap anywhere in the gigabyte after it. Now and then the heap covers 0x7ffe0000, where wine
# must map the shared user data, and the process ends before its program runs. Without address
# randomisation the heap follows the loader directly. The setting passes to every process started
# from here, a Windows program's own children included. Where the system refuses it (a container's
# seccomp filter), the tests run as before.
wine_env_randomised() {
    local personality
    read -r personality </proc/self/personality
    ((!(0x$personality & 0x0040000)))
}
if wine_env_randomised && setarch -R true 2>/dev/null; then
    exec setarch -R bash "$0" "$@"
fi
