#!/usr/bin/env bash
# Builds Quillmark (release) and runs it. Until the desktop program exists this reads the
# shipped sample text with the command-line reader and prints what the engine makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset release -DQUILLMARK_BUILD_TESTS=OFF -DQUILLMARK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release

echo "quillmark-read --json samples/welcome.txt:"
./build/release/tools/quillmark-read/quillmark-read --json samples/welcome.txt
