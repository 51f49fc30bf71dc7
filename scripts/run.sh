#!/usr/bin/env bash
# Builds the tool and starts its window. Only what building and running need is installed:
# the tests' packages (wine, the compositors, the fuzzing and packaging tools) come with
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh base gui wayland

cmake --preset app >/dev/null
cmake --build --preset app --target radixel radixel-convert
exec build/app/src/app/radixel "$@"
