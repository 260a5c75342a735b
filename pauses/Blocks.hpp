#pragma once

// Block boundaries recovered from the raw text (blank lines, heading-like lines, list items)
// and mapped onto the indices of the tokens that end them.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/Tokens.hpp"

namespace quillmark {

/// The pieces of `text` between the matches of the ICU regular expression `pattern`
/// (k matches give k + 1 pieces, empty ones kept). A pattern that does not compile splits at
/// each literal occurrence of the pattern string instead.
std::vector<std::string> splitByPattern(std::string_view text, std::string_view pattern);

/// The matches of the ICU pattern "\\n\\s*\\n+" in well-formed `validText`, the breaks between
/// paragraphs, as byte ranges in order: from a line feed to the last line feed of the run of
/// whitespace after it, where that run holds one. Found by bytes, without the regex.
std::vector<std::pair<std::size_t, std::size_t>> paragraphSeparators(std::string_view validText);

/// Indices of the tokens that end a paragraph of their text (blocks separated by blank lines),
/// ascending.
std::vector<std::int64_t> paragraphEndIndices(const TokenList& tokens);

/// Indices of the tokens that end a heading-like line, ascending.
std::vector<std::int64_t> headingEndIndices(const TokenList& tokens);

/// Indices of the tokens that end a list-item line, in line order.
std::vector<std::int64_t> listItemEndIndices(const TokenList& tokens);

/// All three block kinds of one text, as the three functions above return them. Finding them
/// together walks the text's lines once for two of them.
struct BlockEnds {
    std::vector<std::int64_t> paragraphs;
    std::vector<std::int64_t> headings;
    std::vector<std::int64_t> listItems;

    bool operator==(const BlockEnds&) const = default;
};
BlockEnds blockEnds(const TokenList& tokens);

/// A section of a text: where its words begin and its title (its heading's words).
struct Section {
    std::size_t offset = 0;
    std::string title;

    bool operator==(const Section&) const = default;
};

/// A text's blocks as its markup gives them, rather than guessed from its lines: for each kind,
/// the byte offsets at which its blocks end (just past their last character), ascending; and
/// its sections in text order.
struct TextStructure {
    std::vector<std::size_t> paragraphs;
    std::vector<std::size_t> headings;
    std::vector<std::size_t> listItems;
    std::vector<Section> sections;

    bool operator==(const TextStructure&) const = default;
};

/// For each section of `structure`, the index of the first token at or after its offset, with
/// its title; sections with no token after them are left out. The offsets are those of the
/// tokens' text.
std::vector<std::pair<std::int64_t, std::string>> sectionStarts(const TokenList& tokens,
                                                                const TextStructure& structure);

/// The block ends of a text whose blocks are known: each offset is mapped onto the last token
/// that starts before it; an offset with no token before it gives none.
BlockEnds blockEnds(const TokenList& tokens, const TextStructure& structure);

}  // namespace quillmark
