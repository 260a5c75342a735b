#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz, the reading build's and the document extractors', and runs each from a fixed seed
# for a fixed number of runs, on a copy of its committed corpus so that the runs add nothing to
# it. Exits non-zero on any crash.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DQUILLMARK_FUZZ=ON \
    -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target quillmark_reading_fuzzer quillmark_documents_fuzzer

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/reading" "$corpus/documents"
cp "$root"/tests/fuzz/corpus/* "$corpus/reading"/
cp "$root"/tests/fuzz/documents-corpus/* "$corpus/documents"/

"$build/tests/fuzz/quillmark_reading_fuzzer" -seed=1 -runs=20000 -max_len=4096 \
    -artifact_prefix="$build/" "$corpus/reading"
LSAN_OPTIONS="suppressions=$root/tests/documents/lsan.supp" \
    "$build/tests/fuzz/quillmark_documents_fuzzer" -seed=1 -runs=20000 -max_len=8192 \
    -artifact_prefix="$build/" "$corpus/documents"
