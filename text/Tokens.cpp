#include "text/Tokens.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "text/Text.hpp"

namespace quillmark {
namespace {

// The marks of the scripts written without spaces (full-width and ideographic forms) and of
// Arabic stand beside the Latin ones in each set.
constexpr std::array<char32_t, 5> addedTerminators = {U'\u3002', U'\uFF01', U'\uFF1F', U'\uFF0E',
                                                      U'\u061F'};
constexpr std::array<char32_t, 6> addedClauseMarks = {U'\u3001', U'\uFF0C', U'\uFF1B',
                                                      U'\uFF1A', U'\u060C', U'\u061B'};
constexpr std::array<char32_t, 6> addedClosingMarks = {U'\u300D', U'\u300F', U'\uFF09',
                                                       U'\u3011', U'\u300B', U'\u3009'};

/// The sets `first` and then `second`, as one array.
template <std::size_t N, std::size_t M>
constexpr std::array<char32_t, N + M> concat(const std::array<char32_t, N>& first,
                                             const std::array<char32_t, M>& second) {
    std::array<char32_t, N + M> all{};
    std::copy(first.begin(), first.end(), all.begin());
    std::copy(second.begin(), second.end(), all.begin() + N);
    return all;
}

constexpr auto sentencePunctuation =
    concat(concat(std::array<char32_t, 6>{U'.', U',', U'!', U'?', U';', U':'}, addedTerminators),
           addedClauseMarks);
constexpr auto closingMarks =
    concat(std::array<char32_t, 7>{U'\u201D', U'\u2019', U'"', U'\'', U')', U']', U'}'},
           addedClosingMarks);
constexpr std::array<char32_t, 2> dashes = {U'\u2014', U'\u2013'};
constexpr std::array<char32_t, 8> separatorMarks = {U'-',      U'\u2013', U'\u2014', U'\u2015',
                                                    U'\u2012', U'\u2022', U'\u00B7', U'*'};

template <std::size_t N>
bool contains(const std::array<char32_t, N>& set, char32_t c) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

/// The cluster is exactly one code point of `set`.
template <std::size_t N>
bool clusterIn(const Cluster& cluster, const std::array<char32_t, N>& set) {
    return contains(set, cluster.first) && clusterIs(cluster, cluster.first);
}

/// May stand before split-off sentence punctuation: a letter, a digit, "_", "'" or "-".
bool isWordCharacter(const Cluster& c) {
    return isLetter(c.first) || hasNumericValue(c.first) || clusterIs(c, U'_') ||
           clusterIs(c, U'\'') || clusterIs(c, U'-');
}

/// Receives each token as a byte range of the text.
template <typename Emit>
void splitAtDashes(std::span<const Cluster> piece, Emit&& emit) {
    bool hasDash = false;
    bool hasHyphen = false;
    for (const Cluster& c : piece) {
        hasDash = hasDash || clusterIn(c, dashes);
        hasHyphen = hasHyphen || clusterIs(c, U'-');
    }
    const std::size_t count = piece.size();
    if (!hasDash && (!hasHyphen || count <= 9)) {
        emit(piece.front().begin, piece.back().end);
        return;
    }
    std::size_t partBegin = piece.front().begin;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const Cluster& c = piece[i];
        const bool cutsHere = clusterIn(c, dashes) || (clusterIs(c, U'-') && count > 9);
        if (cutsHere && isLetter(piece[i - 1].first) && isLetter(piece[i + 1].first)) {
            emit(partBegin, c.end);
            partBegin = c.end;
        }
    }
    if (partBegin < piece.back().end) {
        emit(partBegin, piece.back().end);
    }
}

/// The tokens of one whitespace-free piece, as byte ranges.
template <typename Emit>
void tokenizePiece(std::span<const Cluster> piece, Emit&& emit) {
    const Cluster& last = piece.back();
    if (piece.size() > 1 && clusterIn(last, sentencePunctuation) &&
        std::all_of(piece.begin(), piece.end() - 1, isWordCharacter)) {
        splitAtDashes(piece.first(piece.size() - 1), emit);
        emit(last.begin, last.end);
        return;
    }
    splitAtDashes(piece, emit);
}

/// A piece of a script written without spaces, cut into words by ICU's word break iterator:
/// whitespace-only segments are dropped, a segment of punctuation only joins the segment after
/// it when it opens (Ps, Pi) and the one before it otherwise, and each resulting segment is
/// tokenized as a piece. Segment edges are moved to cluster boundaries, so no cluster is cut.
template <typename Emit>
void tokenizeSpacelessPiece(std::string_view text, std::span<const Cluster> piece, Emit&& emit) {
    const std::size_t offset = piece.front().begin;
    const std::vector<std::size_t> cuts =
        wordBoundaries(text.substr(offset, piece.back().end - offset));

    // Each segment as a range of cluster indexes [first, last).
    struct Segment {
        std::size_t first;
        std::size_t last;
    };
    std::vector<Segment> segments;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        bool starts = i == 0;
        while (cut < cuts.size() && cuts[cut] + offset <= piece[i].begin) {
            starts = true;
            ++cut;
        }
        if (starts) {
            segments.push_back({i, i + 1});
        } else {
            segments.back().last = i + 1;
        }
    }

    const auto all = [&](const Segment& s, auto&& test) {
        return std::all_of(piece.begin() + static_cast<std::ptrdiff_t>(s.first),
                           piece.begin() + static_cast<std::ptrdiff_t>(s.last),
                           [&](const Cluster& c) { return test(c.first); });
    };
    std::vector<Segment> joined;
    // The first cluster of opening marks waiting for the segment after them; `none` when none.
    const std::size_t none = piece.size();
    std::size_t openedAt = none;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        if (all(s, isWhitespace)) {
            continue;
        }
        const bool punctuation = all(s, isPunctuation);
        const bool opening = punctuation && all(s, isOpeningPunctuation);
        if (opening && k + 1 < segments.size()) {
            openedAt = std::min(openedAt, s.first);
            continue;
        }
        if (punctuation && !opening && openedAt == none && !joined.empty()) {
            joined.back().last = s.last;
            continue;
        }
        joined.push_back({std::min(openedAt, s.first), s.last});
        openedAt = none;
    }
    if (openedAt != none) {
        joined.push_back({openedAt, piece.size()});
    }
    for (const Segment& s : joined) {
        tokenizePiece(piece.subspan(s.first, s.last - s.first), emit);
    }
}

/// Cuts well-formed text into tokens, handing each to `emit` as a byte range; stops after the
/// whitespace-free piece at whose end `enough()` holds.
template <typename Emit, typename Enough>
void tokenizeRanges(std::string_view text, Emit&& emit, Enough&& enough) {
    std::vector<Cluster> piece;
    bool spaceless = false;
    const auto flush = [&] {
        if (piece.empty()) {
            return;
        }
        if (spaceless) {
            tokenizeSpacelessPiece(text, std::span<const Cluster>(piece), emit);
        } else {
            tokenizePiece(std::span<const Cluster>(piece), emit);
        }
        piece.clear();
        spaceless = false;
    };
    ClusterIterator it(text);
    Cluster c;
    while (it.next(c)) {
        if (!isWhitespace(c.first)) {
            piece.push_back(c);
            spaceless = spaceless || isSpacelessScript(c.first);
        } else {
            flush();
            if (enough()) {
                return;
            }
        }
    }
    flush();
}

template <typename Emit>
void tokenizeRanges(std::string_view text, Emit&& emit) {
    tokenizeRanges(text, emit, [] { return false; });
}

/// False for most code points that are in none of the sets: letters and digits of ASCII and
/// everything outside the blocks the marks come from (Arabic, general punctuation, CJK
/// punctuation, full-width forms). A quick look before the sets are searched.
constexpr bool mayBeMark(char32_t c) {
    if (c < 0x80) {
        return !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'));
    }
    return (c >= 0x060C && c <= 0x061F) || (c >= 0x2010 && c <= 0x201D) ||
           (c >= 0x3001 && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF1F);
}

}  // namespace

bool inSentencePunctuation(char32_t c) {
    return contains(sentencePunctuation, c);
}
bool inClosingMarks(char32_t c) {
    return contains(closingMarks, c);
}
bool inDashes(char32_t c) {
    return contains(dashes, c);
}
bool inSeparatorMarks(char32_t c) {
    return contains(separatorMarks, c);
}
bool isSentenceTerminator(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?' || contains(addedTerminators, c);
}
bool isClauseMark(char32_t c) {
    return c == U',' || c == U';' || c == U':' || c == U'\u2014' || c == U'\u2013' ||
           contains(addedClauseMarks, c);
}
bool isSpacelessScriptMark(char32_t c) {
    return contains(addedTerminators, c) || contains(addedClauseMarks, c) ||
           contains(addedClosingMarks, c);
}

std::size_t TokenList::firstStartingAt(std::size_t offset) const {
    const auto at = std::lower_bound(ranges_.begin(), ranges_.end(), offset,
                                     [](const Range& r, std::size_t o) { return r.begin < o; });
    return static_cast<std::size_t>(at - ranges_.begin());
}

TokenList tokenize(std::string text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a text of 4 GiB or more cannot be read");
    }
    if (!isValidUtf8(text)) {
        text = toValidUtf8(text);
    }
    std::vector<TokenList::Range> ranges;
    // About one token per six bytes of ordinary prose, per four or five of text mixing scripts
    // and numbers: reserved for the denser, so that the list is not copied as it grows.
    ranges.reserve(text.size() / 4 + 1);
    tokenizeRanges(text, [&](std::size_t begin, std::size_t end) {
        ranges.push_back(
            {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)});
    });
    ranges.shrink_to_fit();
    return TokenList(std::move(text), std::move(ranges));
}

std::int64_t countWords(std::string_view text, std::int64_t atMost) {
    const ValidUtf8 valid(text);
    return countValidWords(valid.view(), atMost);
}

std::int64_t countValidWords(std::string_view view, std::int64_t atMost) {
    std::int64_t words = 0;
    tokenizeRanges(
        view,
        [&](std::size_t begin, std::size_t end) {
            words += isWordToken(view.substr(begin, end - begin)) ? 1 : 0;
        },
        [&] { return words >= atMost; });
    return std::min(words, atMost);
}

std::vector<std::string> splitAtDashes(std::string_view piece) {
    const ValidUtf8 valid(piece);
    const std::string_view view = valid.view();
    std::vector<std::string> parts;
    const std::vector<Cluster> all = clusters(view);
    if (all.empty()) {
        return parts;
    }
    splitAtDashes(std::span<const Cluster>(all), [&](std::size_t begin, std::size_t end) {
        parts.emplace_back(view.substr(begin, end - begin));
    });
    return parts;
}

std::optional<char32_t> lonePunctuationMark(std::string_view token) {
    if (token.size() == 1) {
        const auto c = static_cast<unsigned char>(token[0]);
        return inSentencePunctuation(c) ? std::optional<char32_t>(c) : std::nullopt;
    }
    // The marks beyond ASCII are two or three bytes long, and a token that is one of them is
    // that one code point and nothing after it.
    if (token.size() < 2 || token.size() > 3 || static_cast<unsigned char>(token[0]) < 0x80) {
        return std::nullopt;
    }
    UChar32 c = 0;
    int32_t end = 0;
    U8_NEXT(token.data(), end, static_cast<int32_t>(token.size()), c);
    if (c < 0 || static_cast<std::size_t>(end) != token.size() ||
        !inSentencePunctuation(static_cast<char32_t>(c))) {
        return std::nullopt;
    }
    return static_cast<char32_t>(c);
}

bool isLonePunctuation(std::string_view token) {
    return lonePunctuationMark(token).has_value();
}

bool isSeparatorOnly(std::string_view token) {
    // Every separator starts with one of these bytes; most tokens fail here.
    if (!token.empty() && token[0] != '-' && token[0] != '*' && token[0] != '\xE2' &&
        token[0] != '\xC2') {
        return false;
    }
    const ValidUtf8 valid(token);
    ClusterIterator it(valid.view());
    Cluster c;
    while (it.next(c)) {
        if (!clusterIn(c, separatorMarks)) {
            return false;
        }
    }
    return true;
}

bool isWordToken(std::string_view token) {
    return !isLonePunctuation(token) && !isSeparatorOnly(token);
}

std::optional<char32_t> terminalMark(std::string_view text) {
    // Read by code points from the end, without cutting clusters: a mark of these sets is a
    // character of its own unless the code point before it is a prepended one (no other kind
    // joins a following punctuation mark), and a last code point that is no mark ends the text
    // in no mark, whatever character it closes. An ill-formed end reads as U+FFFD, no mark.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto end = static_cast<int32_t>(text.size());
    while (end > 0) {
        UChar32 c = 0;
        int32_t begin = end;
        U8_PREV(bytes, 0, begin, c);
        if (c < 0) {
            return std::nullopt;
        }
        const auto mark = static_cast<char32_t>(c);
        if (!mayBeMark(mark)) {
            return std::nullopt;
        }
        const bool closing = inClosingMarks(mark);
        if (!closing && !inSentencePunctuation(mark) && !inDashes(mark)) {
            return std::nullopt;
        }
        if (begin > 0) {
            UChar32 before = 0;
            int32_t at = begin;
            U8_PREV(bytes, 0, at, before);
            if (before >= 0 &&
                u_getIntPropertyValue(before, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND) {
                return std::nullopt;
            }
        }
        if (!closing) {
            return mark;
        }
        end = begin;
    }
    return std::nullopt;
}

}  // namespace quillmark
