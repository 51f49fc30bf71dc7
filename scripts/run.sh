#!/usr/bin/env bash
# Builds the tool and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target radixel radixel-convert
exec build/default/src/app/radixel "$@"
