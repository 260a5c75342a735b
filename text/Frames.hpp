#pragma once

// Frames: the units the reader flashes one after another, one word or a chunk of words, never
// running across a sentence end or a paragraph end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

/// One displayed frame.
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

/// The frame list. `chunkSize` (at least 1) bounds the words per frame; `paragraphEnds` holds,
/// in ascending order, the token indices after which a paragraph ends.
std::vector<Frame> buildFrames(const std::vector<std::string>& tokens, std::int64_t chunkSize,
                               const std::vector<std::int64_t>& paragraphEnds);

/// The number of word tokens.
std::int64_t countWordTokens(const std::vector<std::string>& tokens);

}  // namespace quillmark
