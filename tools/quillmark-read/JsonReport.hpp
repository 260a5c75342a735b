#pragma once

// The JSON report of quillmark-read --json: everything the reading engine derives from a text.
// Its keys are read by users and tests; keep them stable and only add new ones.

#include <cstdio>
#include <optional>
#include <string_view>

#include "pauses/Blocks.hpp"
#include "tools/quillmark-read/ReadOptions.hpp"

namespace quillmark {

/// Writes the report of `text` (any bytes) under `options` to `out`, one line, as it goes; the
/// blocks come from `structure` when the text's markup gave them.
void writeJsonReport(std::string_view text, const ReadOptions& options, std::FILE* out,
                     const std::optional<TextStructure>& structure = std::nullopt);

}  // namespace quillmark
