#!/usr/bin/env bash
# Builds everything and runs every test: the engine, the command line, the windows on the
# offscreen platform, the real window under Xvfb, and the resource checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset default
cmake --build --preset default
ctest --preset default
