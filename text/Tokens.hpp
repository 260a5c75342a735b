#pragma once

// The token list: a text cut at whitespace into word-sized pieces, pieces of the scripts written
// without spaces (Chinese, Japanese, Thai, Lao, Khmer, Burmese) cut further into words by ICU's
// dictionaries, with sentence punctuation split off where that is safe and long words cut after
// inner dashes. A token's 0-based index
// is its identity everywhere in the engine and the pause planner.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

/// The token list of a text (any bytes; ill-formed UTF-8 reads as U+FFFD).
std::vector<std::string> tokenize(std::string_view text);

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

/// The byte offset at which each token starts in the well-formed text `validText`, when
/// `tokens` is `tokenize(validText)`; nothing when a token cannot be found in order. Lets the
/// block mapping count a block's tokens without cutting the block again.
std::optional<std::vector<std::size_t>> tokenStarts(std::string_view validText,
                                                    const std::vector<std::string>& tokens);

}  // namespace quillmark
