#pragma once

// One line of text in the order a terminal shows it from left to right: terminals draw cells in
// the order they are written, so right-to-left words are written reversed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

/// One grapheme cluster of a line as shown: its byte range in the line, and its text, mirrored
/// ("(" for ")") where it stands in a right-to-left run.
struct VisualCluster {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;

    bool operator==(const VisualCluster&) const = default;
};

/// The clusters of the well-formed UTF-8 line `validUtf8` from left to right, as the Unicode
/// bidirectional algorithm (ICU's) orders them, the paragraph's direction taken from its first
/// strong character. A cluster keeps its code points in their order.
std::vector<VisualCluster> visualOrder(std::string_view validUtf8);

}  // namespace quillmark
