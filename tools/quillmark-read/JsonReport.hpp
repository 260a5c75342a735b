#pragma once

// The JSON report of quillmark-read --json: everything the reading engine derives from a text.
// Its keys are read by users and tests; keep them stable and only add new ones.

#include <nlohmann/json.hpp>
#include <string_view>

#include "tools/quillmark-read/ReadOptions.hpp"

namespace quillmark {

nlohmann::ordered_json jsonReport(std::string_view text, const ReadOptions& options);

}  // namespace quillmark
