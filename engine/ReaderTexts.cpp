/*
 * Joins the first frames' texts, letting `separatorBetween` choose each joint from the text so far
 * and the next frame.
 */
#include "engine/ReaderTexts.hpp"

#include <algorithm>

namespace quillmark {

std::string leadInText(const FrameList& frames) {
    std::string text;
    // No frames gives 0, hence an empty string.
    const std::size_t count = std::min<std::size_t>(frames.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string frameText = frames.text(i);
        if (i > 0) {
            text += separatorBetween(text, frameText);
        }
        text += frameText;
    }
    return text;
}

}  // namespace quillmark
