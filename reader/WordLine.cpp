#include "reader/WordLine.hpp"

#include <algorithm>

#include "text/Text.hpp"

namespace quillmark {

WordLine wordLine(const Frame& frame) {
    const ValidUtf8 valid(frame.text);
    const std::string_view text = valid.view();
    const std::vector<Cluster> characters = clusters(text);

    WordLine line;
    line.characterCount = static_cast<std::int64_t>(characters.size());
    line.focusIndex = std::min(std::max<std::int64_t>(frame.orpIndex, 0),
                               std::max<std::int64_t>(line.characterCount - 1, 0));
    if (characters.empty()) {
        return line;
    }
    const Cluster& focus = characters[static_cast<std::size_t>(line.focusIndex)];
    line.before = withMarksCapped(text.substr(0, focus.begin));
    line.focus = withMarksCapped(text.substr(focus.begin, focus.end - focus.begin));
    line.after = withMarksCapped(text.substr(focus.end));
    return line;
}

}  // namespace quillmark
