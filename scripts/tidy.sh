#!/usr/bin/env bash
# Runs clang-tidy (Debian 12's clang-tidy 14) as .clang-tidy says over every project .cpp file in
# a compilation database, as many at a time as there are cores. Exits non-zero on any finding.
#   scripts/tidy.sh [BUILD_DIR]   default build/debug, configured and built first (the test
#                                 command does both): the sources include Qt's AUTOMOC output
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${1:-build/debug}"
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "$database is missing: run 'cmake --preset debug && cmake --build build/debug' first" >&2
    exit 2
fi


# The project's own sources: those in the source tree outside build/, which leaves out the
# AUTOMOC output (build/*/*_autogen/). run-clang-tidy takes regular expressions.
mapfile -t files < <(
    python3 - "$database" "$root" <<'PYTHON'
import json, os, re, sys
database, root = sys.argv[1], sys.argv[2]
files = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith("..") or relative.split(os.sep)[0] == "build":
        continue
    if relative.endswith(".cpp"):
        files.add(path)
print("\n".join("^" + re.escape(path) + "$" for path in sorted(files)))
PYTHON
)
if [ ${#files[@]} -eq 0 ]; then
    echo "no project sources in $database" >&2
    exit 2
fi

# Findings in headers count in the project's own: those in the folders that hold its headers,
# not build/ (the AUTOMOC output) nor the system's.
folders="$(git ls-files '*.hpp' | grep / | cut -d/ -f1 | sort -u | paste -sd'|')"
header_filter="^$root/($folders)/"

echo "clang-tidy: ${#files[@]} files, $(nproc) at a time"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-14 -quiet -p "$build" -j "$(nproc)" -header-filter="$header_filter" \
    "${files[@]}" >"$log" 2>&1 || status=$?

# run-clang-tidy prints each file's command line and findings, coloured, and a header's findings
# once for every file that includes it: print each finding once, as plain text.
python3 - "$log" <<'PYTHON'
import re, sys
text = re.sub(r"\x1b\[[0-9;]*m", "", open(sys.argv[1], errors="replace").read())
start = re.compile(r"^(\S+):(\d+):(\d+): (?:fatal )?(?:error|warning): ")
findings, other, current = {}, [], None
for line in text.splitlines():
    if line.startswith("clang-tidy-14 ") or re.fullmatch(r"\d+ warnings? generated\.", line):
        current = None
    elif match := start.match(line):
        current = findings.setdefault((match[1], int(match[2]), int(match[3]), line), [])
        current.clear()
        current.append(line)
    elif current is not None:
        current.append(line)
    else:
        other.append(line)
print("\n".join(other + ["\n".join(findings[key]) for key in sorted(findings)]), end="")
if findings:
    print(f"\nclang-tidy: {len(findings)} findings")
PYTHON

# WarningsAsErrors makes every finding an error, and an error fails clang-tidy's run.
if [ "$status" -ne 0 ]; then
    echo "clang-tidy failed" >&2
    exit 1
fi
echo "clang-tidy: no findings"
