#pragma once

#include <string_view>

#include "documents/Document.hpp"

namespace quillmark {

/// The words of a Markdown (CommonMark with GitHub's tables and strike-through) text: headings,
/// paragraphs, list items and table rows as blocks; emphasis, links and code marks left out;
/// raw HTML left out; entities read as their characters. `text` is well-formed UTF-8.
Extraction markdownDocument(std::string_view text);

}  // namespace quillmark
