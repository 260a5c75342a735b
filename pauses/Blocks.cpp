#include "pauses/Blocks.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

constexpr std::int64_t maxHeadingTokens = 10;

/// A line ending in a sentence terminator (`isSentenceTerminator`) is no heading.
const Regex& endsWithSentencePunctuation() {
    static const Regex regex("[.!?\u3002\uFF01\uFF1F\uFF0E\u061F]$");
    return regex;
}
const Regex& startsLikeTitle() {
    static const Regex regex("^[A-Z][^.!?]*$");
    return regex;
}
const Regex& listItemLine() {
    static const Regex regex("^\\s*(?:[-*]\\s+|\\d+\\.\\s+)");
    return regex;
}

/// The byte ranges between the matches of `regex` (or of `literal` when it did not compile).
/// The byte ranges of `text` around `matches` (ascending, apart).
std::vector<Range> piecesAround(std::string_view text, const std::vector<Range>& matches) {
    std::vector<Range> pieces;
    pieces.reserve(matches.size() + 1);
    std::size_t begin = 0;
    for (const auto& [start, end] : matches) {
        pieces.emplace_back(begin, start);
        begin = end;
    }
    pieces.emplace_back(begin, text.size());
    return pieces;
}

std::vector<Range> piecesBetween(std::string_view text, const Regex& regex,
                                 std::string_view literal) {
    std::vector<Range> matches;
    if (regex.valid()) {
        matches = regex.matches(text);
    } else if (!literal.empty()) {
        for (std::size_t at = text.find(literal); at != std::string_view::npos;
             at = text.find(literal, at + literal.size())) {
            matches.emplace_back(at, at + literal.size());
        }
    }
    return piecesAround(text, matches);
}

/// The lines of `text` split at every U+000A (a CR before it stays on its line).
std::vector<Range> lines(std::string_view text) {
    std::vector<Range> result;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = text.find('\n', begin);
        if (at == std::string_view::npos) {
            result.emplace_back(begin, text.size());
            return result;
        }
        result.emplace_back(begin, at);
        begin = at + 1;
    }
}

/// Maps blocks, visited in text order, onto the index of their last token with a running
/// total of tokens. A block's tokens are counted from the token start offsets: the same count
/// that cutting the block alone gives, since blocks are separated only by whitespace.
class BlockMapper {
  public:
    explicit BlockMapper(const TokenList& tokens) : tokens_(tokens) {}

    struct Mapped {
        std::int64_t endIndex = 0;
        std::int64_t tokens = 0;
    };

    /// The block [begin, end) of the text, after those added before it; nothing when it has no
    /// tokens.
    std::optional<Mapped> add(Range block) {
        const std::size_t first = skipTo(block.first);
        const auto count = static_cast<std::int64_t>(skipTo(block.second) - first);
        if (count == 0) {
            return std::nullopt;
        }
        total_ += count;
        const std::int64_t index =
            std::min(total_ - 1, static_cast<std::int64_t>(tokens_.size()) - 1);
        if (index < 0) {
            return std::nullopt;
        }
        return Mapped{index, count};
    }

  private:
    /// The first token that starts at or after `offset`, found from the last one found: the
    /// blocks come in order, so the walk over all of them passes each token once.
    std::size_t skipTo(std::size_t offset) {
        while (next_ < tokens_.size() && tokens_.startOf(next_) < offset) {
            ++next_;
        }
        return next_;
    }

    const TokenList& tokens_;
    std::size_t next_ = 0;
    std::int64_t total_ = 0;
};

Range trimmedWithin(std::string_view text, Range range, TrimSet set) {
    const auto [begin, end] =
        trimmedRange(text.substr(range.first, range.second - range.first), set);
    return {range.first + begin, range.first + end};
}

/// Whether every byte of `line` is printable ASCII or a tab: then the heading patterns are
/// decided by bytes alone (no line terminator for `$` to match before, no case mapping beyond
/// a to z).
bool isPlainAsciiLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

bool isSentenceEndByte(char c) {
    return c == '.' || c == '!' || c == '?';
}

/// The heading test: at most ten tokens, no sentence punctuation at the end, and either no
/// lower case or a capital first with no sentence punctuation anywhere. The patterns' matchers
/// are made once for all the lines of a text.
class HeadingTest {
  public:
    bool operator()(std::string_view line, std::int64_t tokenCount) {
        if (tokenCount > maxHeadingTokens) {
            return false;
        }
        if (isPlainAsciiLine(line)) {
            if (!line.empty() && isSentenceEndByte(line.back())) {
                return false;
            }
            const bool upper =
                std::none_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            return upper || (!line.empty() && line.front() >= 'A' && line.front() <= 'Z' &&
                             std::none_of(line.begin(), line.end(), isSentenceEndByte));
        }
        if (endsWithSentencePunctuation_.search(line)) {
            return false;
        }
        return toUpperRoot(line) == line || startsLikeTitle_.search(line);
    }

  private:
    RegexSearch endsWithSentencePunctuation_{endsWithSentencePunctuation()};
    RegexSearch startsLikeTitle_{startsLikeTitle()};
};

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> paragraphSeparators(std::string_view validText) {
    std::vector<Range> matches;
    std::size_t feed = validText.find('\n');
    while (feed != std::string_view::npos) {
        // The run of whitespace after the line feed, and the last line feed in it.
        std::size_t at = feed + 1;
        std::optional<std::size_t> lastFeed;
        while (at < validText.size()) {
            std::size_t next = at;
            const char32_t c = nextCodePoint(validText, next);
            if (!isWhitespace(c)) {
                break;
            }
            if (c == U'\n') {
                lastFeed = at;
            }
            at = next;
        }
        if (lastFeed) {
            matches.emplace_back(feed, *lastFeed + 1);
        }
        feed = validText.find('\n', at);
    }
    return matches;
}

std::vector<std::string> splitByPattern(std::string_view text, std::string_view pattern) {
    const ValidUtf8 valid(text);
    const std::string_view view = valid.view();
    const Regex regex(pattern);
    std::vector<std::string> pieces;
    for (const auto& [begin, end] : piecesBetween(view, regex, pattern)) {
        pieces.emplace_back(view.substr(begin, end - begin));
    }
    return pieces;
}

namespace {

std::vector<std::int64_t> paragraphEnds(const TokenList& tokens) {
    std::vector<std::int64_t> ends;
    BlockMapper mapper(tokens);
    const std::string_view text = tokens.text();
    for (const Range& piece : piecesAround(text, paragraphSeparators(text))) {
        const Range block = trimmedWithin(text, piece, TrimSet::whitespaceAndNewlines);
        if (block.first == block.second) {
            continue;
        }
        if (const auto mapped = mapper.add(block)) {
            ends.push_back(mapped->endIndex);
        }
    }
    // The clamp can repeat the last index; the result is a set.
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

std::vector<std::int64_t> headingEnds(const TokenList& tokens, const std::vector<Range>& lines) {
    std::vector<std::int64_t> ends;
    BlockMapper mapper(tokens);
    const std::string_view text = tokens.text();
    HeadingTest isHeadingLike;
    for (const Range& line : lines) {
        const Range block = trimmedWithin(text, line, TrimSet::horizontalWhitespace);
        if (block.first == block.second) {
            continue;
        }
        const auto mapped = mapper.add(block);
        if (mapped &&
            isHeadingLike(text.substr(block.first, block.second - block.first), mapped->tokens)) {
            ends.push_back(mapped->endIndex);
        }
    }
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

/// The list-item pattern, `^\s*(?:[-*]\s+|\d+\.\s+)`: decided by bytes on a line of ASCII
/// (where `\s`, ICU's White_Space, is tab, line feed, vertical tab, form feed, carriage return
/// and space, and `\d` is 0 to 9),
/// by the pattern otherwise. Its matcher is made once for all the lines of a text.
class ListItemTest {
  public:
    bool operator()(std::string_view line) {
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            return listItemLine_.search(line);
        }
        const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t at = 0;
        while (at < line.size() && isSpace(line[at])) {
            ++at;
        }
        if (at < line.size() && (line[at] == '-' || line[at] == '*')) {
            ++at;
        } else {
            const std::size_t digits = at;
            while (at < line.size() && isDigit(line[at])) {
                ++at;
            }
            if (at == digits || at >= line.size() || line[at] != '.') {
                return false;
            }
            ++at;
        }
        return at < line.size() && isSpace(line[at]);
    }

  private:
    RegexSearch listItemLine_{listItemLine()};
};

std::vector<std::int64_t> listItemEnds(const TokenList& tokens, const std::vector<Range>& lines) {
    std::vector<std::int64_t> ends;
    BlockMapper mapper(tokens);
    const std::string_view text = tokens.text();
    ListItemTest isListItem;
    for (const Range& line : lines) {
        const auto mapped = mapper.add(line);
        if (mapped && isListItem(text.substr(line.first, line.second - line.first))) {
            ends.push_back(mapped->endIndex);
        }
    }
    return ends;
}

}  // namespace

std::vector<std::int64_t> paragraphEndIndices(const TokenList& tokens) {
    return paragraphEnds(tokens);
}

std::vector<std::int64_t> headingEndIndices(const TokenList& tokens) {
    return headingEnds(tokens, lines(tokens.text()));
}

std::vector<std::int64_t> listItemEndIndices(const TokenList& tokens) {
    return listItemEnds(tokens, lines(tokens.text()));
}

BlockEnds blockEnds(const TokenList& tokens) {
    if (tokens.empty()) {
        return {};
    }
    const std::vector<Range> textLines = lines(tokens.text());
    return {paragraphEnds(tokens), headingEnds(tokens, textLines), listItemEnds(tokens, textLines)};
}

namespace {

std::vector<std::int64_t> endsAtOffsets(const std::vector<std::size_t>& offsets,
                                        const TokenList& tokens) {
    std::vector<std::int64_t> ends;
    ends.reserve(offsets.size());
    for (const std::size_t offset : offsets) {
        const auto before = static_cast<std::int64_t>(tokens.firstStartingAt(offset));
        if (before > 0 && (ends.empty() || ends.back() != before - 1)) {
            ends.push_back(before - 1);
        }
    }
    return ends;
}

}  // namespace

BlockEnds blockEnds(const TokenList& tokens, const TextStructure& structure) {
    return {endsAtOffsets(structure.paragraphs, tokens), endsAtOffsets(structure.headings, tokens),
            endsAtOffsets(structure.listItems, tokens)};
}

std::vector<std::pair<std::int64_t, std::string>> sectionStarts(const TokenList& tokens,
                                                                const TextStructure& structure) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const Section& section : structure.sections) {
        const std::size_t at = tokens.firstStartingAt(section.offset);
        if (at < tokens.size()) {
            out.emplace_back(static_cast<std::int64_t>(at), section.title);
        }
    }
    return out;
}

}  // namespace quillmark
