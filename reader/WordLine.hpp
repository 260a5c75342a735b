#pragma once

// The word line of a frame: its text cut around the focus character, and the shift that puts
// the centre of that character on the focus column.

#include <cstdint>
#include <string>

#include "text/Frames.hpp"

namespace quillmark {

/// A frame text cut into the characters before the focus, the focus character and the rest, as
/// they are drawn: the marks of each cluster capped by `withMarksCapped`.
struct WordLine {
    std::string before;
    std::string focus;  ///< one character; empty for an empty text
    std::string after;
    std::int64_t characterCount = 0;  ///< n, in characters (grapheme clusters)
    std::int64_t focusIndex = 0;      ///< i = min(orpIndex, max(n − 1, 0))

    /// The line's horizontal shift from centred, in character widths: n × 0.5 − (i + 0.5).
    double offsetInCharacters() const {
        return static_cast<double>(characterCount) * 0.5 - (static_cast<double>(focusIndex) + 0.5);
    }

    bool operator==(const WordLine&) const = default;
};

/// The word line of `frame`, its focus position clamped to the last character.
WordLine wordLine(const Frame& frame);

}  // namespace quillmark
