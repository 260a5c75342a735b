#include "text/Frames.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

/// Walks ascending indices for queries that ascend too, so that a pass over the tokens reads
/// each index once.
class AscendingCursor {
  public:
    explicit AscendingCursor(const std::vector<std::int64_t>& ascending) : indices_(ascending) {}

    /// Whether some index in [first, last] is held; `first` no lower than the last query's.
    bool anyIn(std::int64_t first, std::int64_t last) {
        while (at_ < indices_.size() && indices_[at_] < first) {
            ++at_;
        }
        return at_ < indices_.size() && indices_[at_] <= last;
    }

  private:
    const std::vector<std::int64_t>& indices_;
    std::size_t at_ = 0;
};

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

namespace {

enum class TokenKind { word, lonePunctuation, divider };

TokenKind kindOf(std::string_view token) {
    return isLonePunctuation(token) ? TokenKind::lonePunctuation
           : isSeparatorOnly(token) ? TokenKind::divider
                                    : TokenKind::word;
}

/// What a token adds to a frame's text: a divider nothing, a lone mark itself (nothing before
/// the frame's first word), a word itself after a space unless the two join without one.
void appendToFrameText(std::string& text, std::string_view token, TokenKind kind) {
    if (kind == TokenKind::divider) {
        return;
    }
    if (kind == TokenKind::word && !text.empty() && !joinsWithoutSpace(text, token)) {
        text += ' ';
    }
    text += token;
}

}  // namespace

std::string FrameList::text(std::size_t index) const {
    const Span& span = spans_[index];
    std::string text;
    for (std::uint32_t k = span.firstToken; k <= span.lastToken; ++k) {
        appendToFrameText(text, tokens_[k], kindOf(tokens_[k]));
    }
    return text;
}

Frame FrameList::operator[](std::size_t index) const {
    const Span& span = spans_[index];
    Frame frame;
    frame.index = static_cast<std::int64_t>(index);
    frame.text = text(index);
    frame.orpIndex = orpIndex(frame.text);
    frame.firstToken = span.firstToken;
    frame.lastToken = span.lastToken;
    frame.wordsInFrame = span.wordsInFrame;
    frame.endsSentence = span.endsSentence;
    frame.endsClause = span.endsClause;
    frame.endsParagraph = span.endsParagraph;
    return frame;
}

FrameList buildFrames(TokenList tokens, std::int64_t chunkSize,
                      const std::vector<std::int64_t>& paragraphEnds) {
    std::vector<FrameList::Span> spans;
    const auto count = static_cast<std::int64_t>(tokens.size());
    // At most one frame per token, and about one per word in ordinary prose.
    spans.reserve(tokens.size() / static_cast<std::size_t>(std::max<std::int64_t>(chunkSize, 1)) +
                  1);
    // The text of the frame being gathered, kept only to find its end mark and its joins.
    std::string text;
    std::uint32_t words = 0;
    std::int64_t firstWord = 0;
    AscendingCursor endsAtToken(paragraphEnds);
    AscendingCursor endsInFrame(paragraphEnds);

    const auto close = [&](std::int64_t lastToken, std::optional<char32_t> mark) {
        spans.push_back({.firstToken = static_cast<std::uint32_t>(firstWord),
                         .lastToken = static_cast<std::uint32_t>(lastToken),
                         .wordsInFrame = words,
                         .endsSentence = mark && isSentenceTerminator(*mark),
                         .endsClause = mark && isClauseMark(*mark),
                         .endsParagraph = endsInFrame.anyIn(firstWord, lastToken)});
        text.clear();
        words = 0;
    };

    TokenKind next = count > 0 ? kindOf(tokens[0]) : TokenKind::divider;
    for (std::int64_t k = 0; k < count; ++k) {
        const std::string_view token = tokens[static_cast<std::size_t>(k)];
        const TokenKind kind = next;
        next = k + 1 < count ? kindOf(tokens[static_cast<std::size_t>(k + 1)]) : TokenKind::divider;
        // A divider is dropped, and so is a lone mark before the frame's first word.
        if (kind == TokenKind::divider || (words == 0 && kind == TokenKind::lonePunctuation)) {
            continue;
        }
        if (words == 0) {
            firstWord = k;
        }
        appendToFrameText(text, token, kind);
        words += kind == TokenKind::word ? 1 : 0;
        if (next == TokenKind::lonePunctuation) {
            continue;  // it attaches to this frame
        }
        const std::optional<char32_t> mark = terminalMark(text);
        const bool endsSentence = mark && isSentenceTerminator(*mark);
        if (endsSentence || words >= chunkSize || endsAtToken.anyIn(k, k)) {
            close(k, mark);
        }
    }
    if (words > 0) {
        close(count - 1, terminalMark(text));
    }
    spans.shrink_to_fit();
    return FrameList(std::move(tokens), std::move(spans));
}

std::int64_t countWordTokens(const TokenList& tokens) {
    return static_cast<std::int64_t>(std::count_if(tokens.begin(), tokens.end(), isWordToken));
}

}  // namespace quillmark
