#!/usr/bin/env bash
# Builds Quillmark (release) and starts it in the current graphical session. Without one it
# says so and starts the terminal reader on the shipped sample text instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset release -DQUILLMARK_BUILD_TESTS=OFF -DQUILLMARK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop"
    echo "program cannot show its tray item and reader panel here."
    if [ -t 0 ] && [ -t 1 ]; then
        echo "Starting the terminal reader on samples/welcome.txt instead (q quits)."
        sleep 2
        exec ./build/release/tools/quillmark-read/quillmark-read samples/welcome.txt
    fi
    echo "This is not a terminal either; here is what the reading engine makes of the sample:"
    exec ./build/release/tools/quillmark-read/quillmark-read --explain samples/welcome.txt
fi

echo "Starting Quillmark: look for its item in the panel's tray; select text anywhere and press"
echo "Super+Shift+R to read it."
exec ./build/release/app/quillmark
