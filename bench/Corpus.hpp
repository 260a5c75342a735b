#pragma once

// A generated text that looks like real writing: headings, paragraphs of sentences with
// commas, dashes, quotes, brackets and numbers, list items, some accented, Cyrillic, CJK and
// Hebrew words and the odd emoji. Deterministic for a given size, so runs compare.

#include <cstddef>
#include <string>

namespace quillmark::bench {

/// A text of at least `bytes` bytes (cut at a paragraph end just past it).
std::string corpus(std::size_t bytes);

/// A Chinese text of at least `bytes` bytes, written without spaces as Chinese is: chapter
/// headings and paragraphs of sentences with "，", "、" and "；" inside and "。", "？" or "！" at
/// their ends.
std::string chineseCorpus(std::size_t bytes);

}  // namespace quillmark::bench
