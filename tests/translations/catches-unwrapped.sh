#!/usr/bin/env bash
# The unwrapped-strings check passes the tree as it is, and in a fixture of planted texts reports
# exactly the literals that nothing marks for translation (the lines marked "unwrapped").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/unwrapped-strings-check.py"
fixture="$here/unwrapped-fixture"

python3 "$check" || { echo "the tree as it is fails the check"; exit 1; }

if output=$(python3 "$check" "$fixture"); then
    echo "the check passed the planted texts"; exit 1
fi
expected=$(grep -n "// unwrapped" "$fixture/Planted.cpp" | cut -d: -f1)
found=$(sed -n 's/^unwrapped-fixture\/Planted\.cpp:\([0-9]*\): .*/\1/p' <<<"$output")
if [[ "$found" != "$expected" ]] || [[ $(wc -l <<<"$output") != $(wc -l <<<"$expected") ]]; then
    echo "expected reports on lines:" $expected
    echo "the check said:"
    echo "$output"
    exit 1
fi
grep -qF 'unwrapped-fixture/Planted.cpp:5: "Read clipboard" in setText() is not translated' \
    <<<"$output" || { echo "unclear report: $output"; exit 1; }
echo "the unwrapped-strings check catches every planted text"
