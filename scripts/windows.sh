#!/usr/bin/env bash
# Builds Radixel for 64-bit Windows here and tests it under wine: the mingw-w64 toolchain,
# GMP, GoogleTest and a static Qt built from Debian's source packages (cached outside the
# repository, see scripts/lib/windows-deps.sh), the windows preset, every test that runs on
# Windows, the end-to-end run of radixel.exe, then the zip and the installer (the windows
# workflow preset), which is installed, run and uninstalled silently under wine.
#   RADIXEL_WINDOWS_DEPS   where the built libraries are kept
#                          (default ${XDG_CACHE_HOME:-~/.cache}/radixel/windows-deps)
# It passes the libraries' prefixes and the host Qt's CMake directory to the windows preset in
# RADIXEL_WINDOWS_PREFIXES and RADIXEL_QT_HOST_CMAKE_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
say() { echo "windows: $* ($((SECONDS - start)) s)"; }

scripts/deps.sh
# Nothing of wine's (menus, icons, file associations) may reach the user's home.
. scripts/lib/homecheck.sh
home_check_begin
. scripts/lib/windows-deps.sh
win_deps_build
say "libraries ready"
export RADIXEL_WINDOWS_PREFIXES="$gmp_prefix;$gtest_prefix;$qt_prefix"
# The host Qt's CMake packages, under this machine's multiarch directory.
export RADIXEL_QT_HOST_CMAKE_DIR=$win_qt_host_cmake

# The tests' windows and wine's own need an X server, set before wine first runs in the prefix;
# the prefix is made afresh for every run.
x_prefix=windows
. scripts/lib/xserver.sh
work=$(mktemp -d)
x_server_start "$work" 1280x1024
rm -rf build/windows/wineprefix build/windows/wineprefix.lock
x_on_exit() { WINEPREFIX=$PWD/build/windows/wineprefix wineserver --kill 2>/dev/null || true; }

# Configure, build, every test, the zip and the installer.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset windows
say "built, tested and packaged"
tests/windows/check-packages.sh build/windows
say "packages checked"
home_check_end windows
