#pragma once

// Frames: the units the reader flashes one after another, one word or a chunk of words, never
// running across a sentence end or a paragraph end.
//
// The frame list holds each frame as its token range, its word count and its end flags, 16 bytes
// a frame, beside the token list it was cut from; a frame's text and focus position are made from
// its tokens when the frame is read, for the few frames that are shown or reported.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/Tokens.hpp"

namespace quillmark {

/// One displayed frame, as it is read from the frame list.
struct Frame {
    std::int64_t index = 0;         ///< position in the frame list
    std::string text;               ///< words joined by spaces (none between words of the
                                    ///< scripts written without them), attached punctuation
                                    ///< appended
    std::int64_t orpIndex = 0;      ///< character position of the focus letter in `text`
    std::int64_t firstToken = 0;    ///< token index of the first word
    std::int64_t lastToken = 0;     ///< index of the last token consumed
    std::int64_t wordsInFrame = 0;  ///< word tokens in the frame, at least 1
    bool endsSentence = false;      ///< terminal mark is . ! or ?
    bool endsClause = false;        ///< terminal mark is , ; : or a dash
    bool endsParagraph = false;     ///< a paragraph ends within the token range

    bool operator==(const Frame&) const = default;
};

/// The focus position of a frame text: 0 below 4 characters, 1 below 6, else ⌊n × 0.33⌋;
/// when that character is whitespace, the one after it.
std::int64_t orpIndex(std::string_view text);

/// Whether `word` follows `frameText` without a space: the text ends with a character of a script
/// written without spaces (`isSpacelessScript`) or one of those scripts' marks
/// (`isSpacelessScriptMark`), and the word begins with such a script.
bool joinsWithoutSpace(std::string_view frameText, std::string_view word);

/// What goes between two texts shown in a row (frames on the context line, the lead-in's
/// words): nothing when they join without a space, else one space.
inline std::string_view separatorBetween(std::string_view before, std::string_view after) {
    return joinsWithoutSpace(before, after) ? std::string_view() : std::string_view(" ");
}

/// The frames of one token list, which the list owns.
class FrameList {
  public:
    /// One frame without its text: the fields of `Frame` that the timing and the navigation
    /// read, as `Frame` documents them.
    struct Span {
        std::uint32_t firstToken = 0;
        std::uint32_t lastToken = 0;
        std::uint32_t wordsInFrame = 0;
        bool endsSentence = false;
        bool endsClause = false;
        bool endsParagraph = false;
    };

    using Iterator = IndexIterator<FrameList, Frame>;

    FrameList() = default;
    FrameList(TokenList tokens, std::vector<Span> spans)
        : tokens_(std::move(tokens)), spans_(std::move(spans)) {}

    /// The tokens the frames were cut from.
    const TokenList& tokens() const { return tokens_; }
    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    const Span& span(std::size_t index) const { return spans_[index]; }
    /// Frame `index` with its text and focus position (before `size()`).
    Frame operator[](std::size_t index) const;
    /// The text of frame `index` alone.
    std::string text(std::size_t index) const;
    Frame front() const { return (*this)[0]; }
    Frame back() const { return (*this)[size() - 1]; }

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

  private:
    TokenList tokens_;
    std::vector<Span> spans_;
};

/// The frame list of `tokens`, which it keeps. `chunkSize` (at least 1) bounds the words per
/// frame; `paragraphEnds` holds, in ascending order, the token indices after which a paragraph
/// ends.
FrameList buildFrames(TokenList tokens, std::int64_t chunkSize,
                      const std::vector<std::int64_t>& paragraphEnds);

/// The number of word tokens.
std::int64_t countWordTokens(const TokenList& tokens);

}  // namespace quillmark
