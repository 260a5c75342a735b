#pragma once

// The text of a file that claims none of its own encoding: UTF-8 with or without a byte-order
// mark, UTF-16 with one; anything else read as UTF-8 with U+FFFD for each ill-formed sequence.

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

struct DecodedText {
    std::string text;       ///< well-formed UTF-8, without the byte-order mark
    bool replaced = false;  ///< some bytes were not UTF-8 and read as U+FFFD
};

/// The text of `bytes`; nothing when they are not text: a NUL character, or more than one
/// sequence in ten that is not UTF-8 (binary data, an image, a program).
std::optional<DecodedText> decodeText(std::string_view bytes);

/// The notice for a text read with replacement characters.
inline constexpr std::string_view replacedNotice =
    "This file is not UTF-8 text; characters it could not read show as \xEF\xBF\xBD";

}  // namespace quillmark
