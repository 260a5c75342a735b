#include "text/Frames.hpp"

#include <algorithm>
#include <cmath>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

bool containsIndex(const std::vector<std::int64_t>& ascending, std::int64_t k) {
    return std::binary_search(ascending.begin(), ascending.end(), k);
}

/// Whether some index in [first, last] is in `ascending`.
bool containsAnyIn(const std::vector<std::int64_t>& ascending, std::int64_t first,
                   std::int64_t last) {
    const auto it = std::lower_bound(ascending.begin(), ascending.end(), first);
    return it != ascending.end() && *it <= last;
}

}  // namespace

bool joinsWithoutSpace(std::string_view frameText, std::string_view word) {
    // Both characters lie beyond ASCII.
    if (frameText.empty() || word.empty() || static_cast<unsigned char>(frameText.back()) < 0x80 ||
        static_cast<unsigned char>(word.front()) < 0x80) {
        return false;
    }
    const ValidUtf8 validWord(word);
    ClusterIterator first(validWord.view());
    Cluster c;
    if (!first.next(c) || !isSpacelessScript(c.first)) {
        return false;
    }
    const ValidUtf8 validFrame(frameText);
    ReverseClusterIterator last(validFrame.view());
    return last.previous(c) && (isSpacelessScript(c.first) || isSpacelessScriptMark(c.first));
}

std::int64_t orpIndex(std::string_view text) {
    const ValidUtf8 valid(text);
    const std::string_view view = valid.view();
    const auto n = static_cast<std::int64_t>(clusterCount(view));
    std::int64_t index = 0;
    if (n >= 6) {
        const auto third = static_cast<std::int64_t>(std::floor(static_cast<double>(n) * 0.33));
        index = std::max<std::int64_t>(0, std::min(n - 1, third));
    } else if (n >= 4) {
        index = 1;
    }
    // The focus never rests on a space: it moves on to the first character of the next word.
    if (static_cast<std::size_t>(n) == view.size()) {  // one byte per character
        const auto i = static_cast<std::size_t>(index);
        return i + 1 < view.size() && isWhitespace(static_cast<unsigned char>(view[i])) ? index + 1
                                                                                        : index;
    }
    ClusterIterator it(view);
    Cluster c;
    for (std::int64_t i = 0; i <= index; ++i) {
        it.next(c);
    }
    return isWhitespace(c.first) && index + 1 < n ? index + 1 : index;
}

std::vector<Frame> buildFrames(const std::vector<std::string>& tokens, std::int64_t chunkSize,
                               const std::vector<std::int64_t>& paragraphEnds) {
    std::vector<Frame> frames;
    const auto count = static_cast<std::int64_t>(tokens.size());
    // At most one frame per token, and about one per word in ordinary prose.
    frames.reserve(tokens.size() / static_cast<std::size_t>(std::max<std::int64_t>(chunkSize, 1)) +
                   1);
    std::string text;
    std::int64_t words = 0;
    std::int64_t firstWord = 0;

    const auto close = [&](std::int64_t lastToken, std::optional<char32_t> mark) {
        Frame frame;
        frame.index = static_cast<std::int64_t>(frames.size());
        frame.orpIndex = orpIndex(text);
        frame.firstToken = firstWord;
        frame.lastToken = lastToken;
        frame.wordsInFrame = words;
        frame.endsSentence = mark && isSentenceTerminator(*mark);
        frame.endsClause = mark && isClauseMark(*mark);
        frame.endsParagraph = containsAnyIn(paragraphEnds, firstWord, lastToken);
        frame.text = std::move(text);
        frames.push_back(std::move(frame));
        text.clear();
        words = 0;
    };

    for (std::int64_t k = 0; k < count; ++k) {
        const std::string& token = tokens[static_cast<std::size_t>(k)];
        if (isLonePunctuation(token)) {
            if (text.empty()) {
                continue;
            }
            text += token;
        } else if (isSeparatorOnly(token)) {
            continue;
        } else {
            if (words == 0) {
                firstWord = k;
            } else if (!joinsWithoutSpace(text, token)) {
                text += ' ';
            }
            text += token;
            ++words;
        }
        const bool nextAttaches =
            k + 1 < count && isLonePunctuation(tokens[static_cast<std::size_t>(k + 1)]);
        if (nextAttaches || words == 0) {
            continue;
        }
        const std::optional<char32_t> mark = terminalMark(text);
        const bool endsSentence = mark && isSentenceTerminator(*mark);
        if (endsSentence || words >= chunkSize || containsIndex(paragraphEnds, k)) {
            close(k, mark);
        }
    }
    if (words > 0) {
        close(count - 1, terminalMark(text));
    }
    return frames;
}

std::int64_t countWordTokens(const std::vector<std::string>& tokens) {
    return static_cast<std::int64_t>(std::count_if(
        tokens.begin(), tokens.end(), [](const std::string& t) { return isWordToken(t); }));
}

}  // namespace quillmark
