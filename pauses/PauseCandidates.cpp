#include "pauses/PauseCandidates.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "pauses/Blocks.hpp"
#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

struct ModeEntry {
    SmartPauseMode mode;
    std::string_view raw;
};

constexpr std::array<ModeEntry, 4> modeTable = {{
    {SmartPauseMode::off, "off"},
    {SmartPauseMode::light, "light"},
    {SmartPauseMode::balanced, "balanced"},
    {SmartPauseMode::deep, "deep"},
}};

struct ReasonEntry {
    PauseReason reason;
    std::string_view raw;
    std::int64_t priority;
    std::int64_t durationMs;
};

constexpr std::array<ReasonEntry, 11> reasonTable = {{
    {PauseReason::sectionBoundary, "section_boundary", 100, 900},
    {PauseReason::paragraphBoundary, "paragraph_boundary", 90, 700},
    {PauseReason::sentenceEndDense, "sentence_end_dense", 80, 550},
    {PauseReason::question, "question", 75, 500},
    {PauseReason::definition, "definition", 70, 500},
    {PauseReason::keyClaim, "key_claim", 65, 450},
    {PauseReason::conceptualTurn, "conceptual_turn", 60, 400},
    {PauseReason::sentenceEnd, "sentence_end", 55, 350},
    {PauseReason::longSentence, "long_sentence", 50, 350},
    {PauseReason::listItem, "list_item", 45, 300},
    {PauseReason::clauseBoundary, "clause_boundary", 25, 125},
}};

/// Both tables are indexed by the enumerators' declaration order.
template <typename Table>
constexpr bool inDeclarationOrder(const Table& table, auto key) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(key(table[i])) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inDeclarationOrder(modeTable, [](const ModeEntry& e) { return e.mode; }));
static_assert(inDeclarationOrder(reasonTable, [](const ReasonEntry& e) { return e.reason; }));

constexpr const ReasonEntry& entry(PauseReason reason) {
    return reasonTable[static_cast<std::size_t>(reason)];
}

constexpr std::array<std::string_view, 14> turnPhrases = {
    "however",         "but",         "although",
    "nevertheless",    "in contrast", "on the other hand",
    "therefore",       "thus",        "because",
    "as a result",     "this means",  "the implication",
    "the key insight", "the takeaway"};
constexpr std::array<std::string_view, 6> definitionPhrases = {
    "is defined as", "refers to", "means", "called", "known as", "in other words"};
constexpr std::array<std::string_view, 5> keyClaimPhrases = {
    "the key insight", "the takeaway", "importantly", "in summary", "in short"};

constexpr std::int64_t denseWordLimit = 23;
constexpr std::int64_t clauseStride = 8;

const Regex& numberPattern() {
    static const Regex regex("\\b\\d+([.,]\\d+)?%?\\b");
    return regex;
}
const Regex& connectivePattern() {
    static const Regex regex("\\b(because|therefore|however|although|in contrast|as a result)\\b",
                             Regex::Options::caseInsensitive);
    return regex;
}
/// The words of the connective pattern, for a quick look before it runs.
constexpr std::array<std::string_view, 6> connectiveWords = {
    "because", "therefore", "however", "although", "in contrast", "as a result"};

/// The marks that separate clauses where the detector looks for "," or ";": those two and their
/// full-width, ideographic and Arabic forms.
bool isCommaOrSemicolon(char32_t c) {
    switch (c) {
        case U',':
        case U';':
        case U'\uFF0C':
        case U'\uFF1B':
        case U'\u3001':
        case U'\u060C':
        case U'\u061B':
            return true;
        default:
            return false;
    }
}

/// A question ends with "?" or its full-width or Arabic form.
bool isQuestionMark(char32_t c) {
    return c == U'?' || c == U'\uFF1F' || c == U'\u061F';
}

/// The tokens first..last joined with single spaces.
std::string joined(const TokenList& tokens, std::size_t first, std::size_t last) {
    std::string text(tokens[first]);
    for (std::size_t i = first + 1; i <= last; ++i) {
        text += ' ';
        text += tokens[i];
    }
    return text;
}

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [text](std::string_view phrase) {
        return text.find(phrase) != std::string_view::npos;
    });
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Conditions 1 and 2 of the dense test: they count tokens.
bool denseByCounts(TokenList::Iterator begin, TokenList::Iterator end) {
    if (std::count_if(begin, end, [](std::string_view t) { return !isLonePunctuation(t); }) >
        denseWordLimit) {
        return true;
    }
    return std::count_if(begin, end, [](std::string_view t) {
               const std::optional<char32_t> mark = lonePunctuationMark(t);
               return mark && isCommaOrSemicolon(*mark);
           }) > 1;
}

/// The matchers of the number and connective patterns, made once for all the sentences of a text.
struct DensePatterns {
    RegexSearch number{numberPattern()};
    RegexSearch connective{connectivePattern()};
};

/// The lower-case form of a sentence that the ASCII words and phrases are looked for in: its
/// ASCII letters lowered byte by byte, unless a character beyond ASCII lowers or folds into ASCII
/// letters, which takes the full mapping. Lower-casing changes no ASCII letter by its
/// neighbours, so both give the same ASCII runs.
std::string lowerForPhrases(std::string_view validText) {
    if (holdsFoldingIntoAscii(validText)) {
        return toLowerRoot(validText);
    }
    std::string lower(validText);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return lower;
}

/// Conditions 3 and 4, on the sentence's joined text and its lower-case form. The regular
/// expressions run only where they could match: a number needs a decimal digit, and a
/// connective needs its letters in the lower-case form unless a character beyond ASCII folds
/// into ASCII letters (which the case-insensitive pattern would match through).
bool denseByContent(std::string_view text, std::string_view lower, DensePatterns& patterns) {
    if (text.find_first_of("()") != std::string_view::npos) {
        return true;
    }
    const bool ascii = isAscii(text);
    const bool mayHoldNumber = ascii ? text.find_first_of("0123456789") != std::string_view::npos
                                     : holdsDecimalDigit(text);
    if (mayHoldNumber && patterns.number.search(text)) {
        return true;
    }
    const bool mayHoldConnective =
        containsAny(lower, connectiveWords) || (!ascii && holdsFoldingIntoAscii(text));
    return mayHoldConnective && patterns.connective.search(text);
}

void appendSentenceEnd(const TokenList& tokens, std::size_t first, std::size_t last, char32_t mark,
                       DensePatterns& patterns, std::vector<PauseCandidate>& out) {
    const auto index = static_cast<std::int64_t>(last);
    const std::string text = joined(tokens, first, last);
    const ValidUtf8 sentence(text);
    const std::string lower = lowerForPhrases(sentence.view());
    const auto begin = tokens.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1;
    if (denseByCounts(begin, end) || denseByContent(sentence.view(), lower, patterns)) {
        out.push_back(makeCandidate(index, PauseReason::sentenceEndDense));
    }
    out.push_back(makeCandidate(
        index, isQuestionMark(mark) ? PauseReason::question : PauseReason::sentenceEnd));
    if (containsAny(lower, turnPhrases)) {
        out.push_back(makeCandidate(index, PauseReason::conceptualTurn));
    }
    if (containsAny(lower, definitionPhrases)) {
        out.push_back(makeCandidate(index, PauseReason::definition));
    }
    if (containsAny(lower, keyClaimPhrases)) {
        out.push_back(makeCandidate(index, PauseReason::keyClaim));
    }
}

void appendBlocks(const std::vector<std::int64_t>& indices, PauseReason reason,
                  std::vector<PauseCandidate>& out) {
    for (const std::int64_t index : indices) {
        out.push_back(makeCandidate(index, reason));
    }
}

}  // namespace

std::string_view rawValue(SmartPauseMode mode) {
    return modeTable[static_cast<std::size_t>(mode)].raw;
}

std::optional<SmartPauseMode> smartPauseModeFromRaw(std::string_view raw) {
    for (const ModeEntry& e : modeTable) {
        if (e.raw == raw) {
            return e.mode;
        }
    }
    return std::nullopt;
}

const std::vector<SmartPauseMode>& allSmartPauseModes() {
    static const std::vector<SmartPauseMode> modes = [] {
        std::vector<SmartPauseMode> all;
        all.reserve(modeTable.size());
        for (const ModeEntry& e : modeTable) {
            all.push_back(e.mode);
        }
        return all;
    }();
    return modes;
}

std::string_view rawValue(PauseReason reason) {
    return entry(reason).raw;
}
std::int64_t priority(PauseReason reason) {
    return entry(reason).priority;
}
std::int64_t durationMs(PauseReason reason) {
    return entry(reason).durationMs;
}

PauseCandidate makeCandidate(std::int64_t index, PauseReason reason) {
    return {index, reason, entry(reason).priority, entry(reason).durationMs};
}

std::vector<PauseCandidate> detectCandidates(const TokenList& tokens) {
    return detectCandidates(tokens, blockEnds(tokens));
}

std::vector<PauseCandidate> detectCandidates(const TokenList& tokens, const BlockEnds& blocks) {
    std::vector<PauseCandidate> out;
    if (tokens.empty()) {
        return out;
    }
    DensePatterns patterns;
    std::size_t sentenceStart = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::optional<char32_t> mark = terminalMark(tokens[i]);
        if (!mark) {
            continue;
        }
        if (isCommaOrSemicolon(*mark)) {
            if ((i - sentenceStart) % clauseStride == 0) {
                out.push_back(
                    makeCandidate(static_cast<std::int64_t>(i), PauseReason::clauseBoundary));
            }
        } else if (isSentenceTerminator(*mark)) {
            appendSentenceEnd(tokens, sentenceStart, i, *mark, patterns, out);
            sentenceStart = i + 1;
        }
    }
    appendBlocks(blocks.paragraphs, PauseReason::paragraphBoundary, out);
    appendBlocks(blocks.headings, PauseReason::sectionBoundary, out);
    appendBlocks(blocks.listItems, PauseReason::listItem, out);
    return out;
}

bool isDenseSentence(const TokenList& tokens, std::int64_t first, std::int64_t last) {
    if (first < 0 || first > last || last >= static_cast<std::int64_t>(tokens.size())) {
        return false;
    }
    if (denseByCounts(tokens.begin() + first, tokens.begin() + last + 1)) {
        return true;
    }
    const std::string text =
        joined(tokens, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
    const ValidUtf8 sentence(text);
    DensePatterns patterns;
    return denseByContent(sentence.view(), lowerForPhrases(sentence.view()), patterns);
}

bool priorityOrder(const PauseCandidate& a, const PauseCandidate& b) {
    return a.priority != b.priority ? a.priority > b.priority
                                    : a.tokenBoundaryIndex < b.tokenBoundaryIndex;
}

std::vector<PauseCandidate> resolveCandidates(const std::vector<PauseCandidate>& candidates) {
    std::vector<PauseCandidate> kept;
    std::unordered_map<std::int64_t, std::size_t> keptAt;
    for (const PauseCandidate& candidate : candidates) {
        const auto [it, inserted] = keptAt.try_emplace(candidate.tokenBoundaryIndex, kept.size());
        if (inserted) {
            kept.push_back(candidate);
        } else if (candidate.priority > kept[it->second].priority) {
            kept[it->second] = candidate;
        }
    }
    std::sort(kept.begin(), kept.end(), priorityOrder);
    return kept;
}

}  // namespace quillmark
