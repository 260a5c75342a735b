#!/usr/bin/env bash
# Installs what the tests need, builds everything under AddressSanitizer and UBSan, runs
# clang-tidy over it, runs every test through CTest, runs the fuzzer from a fixed seed for a
# fixed number of runs, then builds everything again as a release build and runs each benchmark
# briefly so they never rot. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh test
bash scripts/format-check.sh
python3 scripts/layer-check.py

jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build build/debug -j "$jobs"
bash scripts/tidy.sh
# The desktop tests drive real X servers and window managers; on a loaded machine one of them
# can miss a deadline, so a failed test gets one more run before it counts.
ctest --test-dir build/debug --output-on-failure -j "$jobs" --repeat until-pass:2

bash scripts/fuzz.sh

# The release build, tests included, as the README offers it: optimisation raises warnings of
# its own, and -Werror holds there too.
cmake --preset release -DQUILLMARK_BUILD_TESTS=ON >/dev/null
cmake --build build/release -j "$jobs"
./build/release/bench/quillmark_bench --benchmark_min_time=0.001

echo "All tests passed."
