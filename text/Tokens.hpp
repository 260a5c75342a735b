#pragma once

// The token list: a text cut at whitespace into word-sized pieces, pieces of the scripts written
// without spaces (Chinese, Japanese, Thai, Lao, Khmer, Burmese) cut further into words by ICU's
// dictionaries, with sentence punctuation split off where that is safe and long words cut after
// inner dashes. A token's 0-based index
// is its identity everywhere in the engine and the pause planner.
//
// The list keeps the text once and each token as a byte range of it, 8 bytes a token and no
// string of its own: a reading holds millions of them. Offsets rather than views, so that a list
// may be moved (a short text lives inside its string). Texts reach the engine bounded far below
// the 4 GiB that 32-bit offsets allow (a document holds at most 256 MiB, a selection 32 MiB).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/IndexIterator.hpp"

namespace quillmark {

/// The tokens of one text, in order.
class TokenList {
  public:
    /// A token: the bytes [begin, begin + size) of the text.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };

    using Iterator = IndexIterator<TokenList, std::string_view>;

    TokenList() = default;
    /// `validText` must be well-formed UTF-8 and `ranges` ascending, non-overlapping ranges of it.
    TokenList(std::string validText, std::vector<Range> ranges)
        : text_(std::move(validText)), ranges_(std::move(ranges)) {}

    /// The text the tokens were cut from, well-formed.
    const std::string& text() const { return text_; }
    std::size_t size() const { return ranges_.size(); }
    bool empty() const { return ranges_.empty(); }
    std::string_view operator[](std::size_t index) const {
        const Range r = ranges_[index];
        return std::string_view(text_).substr(r.begin, r.size);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    /// The byte offset in `text()` at which token `index` starts.
    std::size_t startOf(std::size_t index) const { return ranges_[index].begin; }
    /// The index of the first token that starts at or after byte `offset`; `size()` for none.
    std::size_t firstStartingAt(std::size_t offset) const;

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

  private:
    std::string text_;
    std::vector<Range> ranges_;
};

/// The token list of a text (any bytes; ill-formed UTF-8 reads as U+FFFD, so the list holds the
/// repaired text). Throws std::length_error for a text of 4 GiB or more.
TokenList tokenize(std::string text);

/// The dash rule used by `tokenize`: cuts after an inner em or en dash between two letters,
/// and after an inner "-" between two letters when the piece has more than 9 characters.
std::vector<std::string> splitAtDashes(std::string_view piece);

/// Whether a token counts as a word: not a lone sentence punctuation mark, not a divider.
bool isWordToken(std::string_view token);

/// The punctuation character that ends `text` once trailing closing marks are looked through:
/// a member of `sentencePunctuation` or `dashes`, or nothing.
std::optional<char32_t> terminalMark(std::string_view text);

/// The fixed character sets, each a set of single code points.
bool inSentencePunctuation(char32_t c);  ///< . , ! ? ; : 。！？．؟ 、，；：،؛
bool inClosingMarks(char32_t c);         ///< ” ’ " ' ) ] } 」』）】》〉
bool inDashes(char32_t c);               ///< em dash, en dash
bool inSeparatorMarks(char32_t c);       ///< - – — ― ‒ • · *
bool isSentenceTerminator(char32_t c);   ///< . ! ? 。！？．؟
bool isClauseMark(char32_t c);           ///< , ; : em dash, en dash 、，；：،؛
/// The marks of the sets above beyond Latin: 。！？．؟ 、，；：،؛ 」』）】》〉
bool isSpacelessScriptMark(char32_t c);

/// The mark when `token` is one character and that character is in `sentencePunctuation`.
std::optional<char32_t> lonePunctuationMark(std::string_view token);

/// True when `token` is one character and that character is in `sentencePunctuation`.
bool isLonePunctuation(std::string_view token);

/// True when every character of `token` is in `separatorMarks` (a divider or a bullet).
bool isSeparatorOnly(std::string_view token);

/// The number of word tokens (`isWordToken`) of `tokenize(text)`, without building the list,
/// counted no further than `atMost`: the text is cut only as far as the count needs.
std::int64_t countWords(std::string_view text,
                        std::int64_t atMost = std::numeric_limits<std::int64_t>::max());
/// `countWords` of text already known to be well-formed UTF-8, which it does not check again.
std::int64_t countValidWords(std::string_view validUtf8, std::int64_t atMost);

}  // namespace quillmark
