#!/usr/bin/env bash
# Builds everything and runs every test: the engine, the command line, the windows on the
# offscreen platform, the real window under Xvfb, and the resource checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset default
cmake --build --preset default
ctest --preset default

# The Debian package: built with CPack, installed here, and the installed programs run.
RADIXEL_REMOVE_PACKAGE=1 scripts/check-package.sh
# The same package installed into fresh Debian 12 roots, with and without recommends.
scripts/check-clean-system.sh

# Reliability (docs/reliability.md): the whole suite under ASan+UBSan, the engine tests under
# valgrind, short fuzz runs with a fixed seed, bad input for the batch command line, and the
# single-instance stress under Xvfb.
cmake --preset sanitizers
cmake --build --preset sanitizers
ctest --preset sanitizers
valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
    build/default/tests/engine/engine_test --gtest_brief=1
scripts/fuzz.sh 20000
tests/stress/cli_bad_input.sh build/default/src/cli/radixel-convert
tests/stress/single_instance.sh build/default/src/app/radixel

# Windows: cross-built with mingw-w64 and tested under wine, the end-to-end run of radixel.exe,
# the zip and the installer (scripts/windows.sh).
scripts/windows.sh
