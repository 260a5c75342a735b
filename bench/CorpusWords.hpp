#pragma once

// Texts of a given number of words, cut from the generated corpus.

#include <cstddef>
#include <string>

namespace quillmark::bench {

/// The start of the corpus holding its first `words` words (pieces between whitespace).
std::string corpusWords(std::size_t words);

}  // namespace quillmark::bench
