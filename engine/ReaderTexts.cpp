#include "engine/ReaderTexts.hpp"

#include <algorithm>

namespace quillmark {

std::string leadInText(const std::vector<Frame>& frames) {
    std::string text;
    const std::size_t count = std::min<std::size_t>(frames.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += separatorBetween(text, frames[i].text);
        }
        text += frames[i].text;
    }
    return text;
}

}  // namespace quillmark
