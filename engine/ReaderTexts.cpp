#include "engine/ReaderTexts.hpp"

#include <algorithm>

namespace quillmark {

std::string leadInText(const FrameList& frames) {
    std::string text;
    const std::size_t count = std::min<std::size_t>(frames.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const Frame frame = frames[i];
        if (i > 0) {
            text += separatorBetween(text, frame.text);
        }
        text += frame.text;
    }
    return text;
}

}  // namespace quillmark
