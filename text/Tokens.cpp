#include "text/Tokens.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <span>

#include "text/Text.hpp"

namespace quillmark {
namespace {

constexpr std::array<char32_t, 6> sentencePunctuation = {U'.', U',', U'!', U'?', U';', U':'};
constexpr std::array<char32_t, 7> closingMarks = {U'\u201D', U'\u2019', U'"', U'\'',
                                                  U')',      U']',      U'}'};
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

/// Cuts well-formed text into tokens, handing each to `emit` as a byte range.
template <typename Emit>
void tokenizeRanges(std::string_view text, Emit&& emit) {
    std::vector<Cluster> piece;
    ClusterIterator it(text);
    Cluster c;
    while (it.next(c)) {
        if (!isWhitespace(c.first)) {
            piece.push_back(c);
        } else if (!piece.empty()) {
            tokenizePiece(std::span<const Cluster>(piece), emit);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        tokenizePiece(std::span<const Cluster>(piece), emit);
    }
}

/// A token whose first code point may also continue a whitespace character (a combining mark
/// after a tab or a line break starts a character of its own), so a plain substring search
/// could find it inside the whitespace before it.
bool mayStartInsideWhitespace(std::string_view token) {
    if (token.empty() || static_cast<unsigned char>(token[0]) < 0x80) {
        return false;
    }
    UChar32 c = 0;
    int32_t i = 0;
    U8_NEXT(token.data(), i, static_cast<int32_t>(token.size()), c);
    const auto gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK;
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
    return c == U'.' || c == U'!' || c == U'?';
}
bool isClauseMark(char32_t c) {
    return c == U',' || c == U';' || c == U':' || c == U'\u2014' || c == U'\u2013';
}

std::vector<std::string> tokenize(std::string_view text) {
    const ValidUtf8 valid(text);
    const std::string_view view = valid.view();
    std::vector<std::string> tokens;
    tokens.reserve(view.size() / 6);  // about one token per six bytes of ordinary prose
    tokenizeRanges(view, [&](std::size_t begin, std::size_t end) {
        tokens.emplace_back(view.substr(begin, end - begin));
    });
    return tokens;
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

bool isLonePunctuation(std::string_view token) {
    return token.size() == 1 && inSentencePunctuation(static_cast<unsigned char>(token[0]));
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
    const ValidUtf8 valid(text);
    ReverseClusterIterator it(valid.view());
    Cluster c;
    while (it.previous(c)) {
        if (clusterIn(c, closingMarks)) {
            continue;
        }
        if (clusterIn(c, sentencePunctuation) || clusterIn(c, dashes)) {
            return c.first;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<std::size_t>> tokenStarts(std::string_view validText,
                                                    const std::vector<std::string>& tokens) {
    std::vector<std::size_t> starts;
    starts.reserve(tokens.size());
    if (std::any_of(tokens.begin(), tokens.end(), mayStartInsideWhitespace)) {
        std::size_t i = 0;
        bool same = true;
        tokenizeRanges(validText, [&](std::size_t begin, std::size_t end) {
            same = same && i < tokens.size() && validText.substr(begin, end - begin) == tokens[i];
            starts.push_back(begin);
            ++i;
        });
        if (!same || i != tokens.size()) {
            return std::nullopt;
        }
        return starts;
    }
    std::size_t pos = 0;
    for (const std::string& token : tokens) {
        const std::size_t at = validText.find(token, pos);
        if (token.empty() || at == std::string_view::npos) {
            return std::nullopt;
        }
        starts.push_back(at);
        pos = at + token.size();
    }
    return starts;
}

}  // namespace quillmark
