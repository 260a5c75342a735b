#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says (Debian 12's clang-format 14).
# Fix with: git ls-files '*.cpp' '*.hpp' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
