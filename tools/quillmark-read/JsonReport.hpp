#pragma once

// The JSON report of quillmark-read --json: everything the reading engine derives from a text.
// Its keys are read by users and tests; keep them stable and only add new ones.

#include <cstdio>
#include <string_view>

#include "tools/quillmark-read/ReadOptions.hpp"

namespace quillmark {

/// Writes the report of `text` (any bytes) under `options` to `out`, one line, as it goes.
void writeJsonReport(std::string_view text, const ReadOptions& options, std::FILE* out);

}  // namespace quillmark
