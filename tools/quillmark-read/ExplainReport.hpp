#pragma once

// The table of quillmark-read --explain: every pause candidate of a reading's plan, what it
// proposed, what it was granted and, when it was skipped, why; and the figures of the budget.

#include <optional>
#include <string>
#include <string_view>

#include "pauses/Blocks.hpp"
#include "tools/quillmark-read/ReadOptions.hpp"

namespace quillmark {

/// The report for `text` (any bytes) under `options`, as lines of text ending in newlines;
/// the blocks come from `structure` when the text's markup gave them.
std::string explainReport(std::string_view text, const ReadOptions& options,
                          const std::optional<TextStructure>& structure = std::nullopt);

}  // namespace quillmark
