#include "pauses/PauseCandidates.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <numeric>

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
/// The words of the connective pattern: it matches where one of them stands between two `\b`.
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

/// What finding a phrase in a sentence tells, one bit each; a phrase may tell several things.
constexpr std::uint8_t turnKind = 1;
constexpr std::uint8_t definitionKind = 2;
constexpr std::uint8_t keyClaimKind = 4;
constexpr std::uint8_t connectiveKind = 8;
constexpr std::uint8_t allKinds = 15;

struct Phrase {
    std::string_view text;
    std::uint8_t kinds = 0;
};

/// Every phrase of the lists above once, with the kinds of all the lists it is in; entries past
/// the last phrase stay empty.
struct PhraseTable {
    std::array<Phrase, 32> phrases{};
    std::size_t size = 0;

    template <std::size_t N>
    constexpr void add(const std::array<std::string_view, N>& list, std::uint8_t kind) {
        for (const std::string_view text : list) {
            std::size_t at = 0;
            while (at < size && phrases[at].text != text) {
                ++at;
            }
            if (at == size) {
                phrases[size++].text = text;
            }
            phrases[at].kinds |= kind;
        }
    }
};

constexpr PhraseTable phraseTable = [] {
    PhraseTable table;
    table.add(turnPhrases, turnKind);
    table.add(definitionPhrases, definitionKind);
    table.add(keyClaimPhrases, keyClaimKind);
    table.add(connectiveWords, connectiveKind);
    return table;
}();

/// The number of bytes at the start of each phrase that the prefix masks look at.
constexpr std::size_t maskedLength = 5;
/// The shortest phrase: the first this many masks are taken at every place a phrase can start.
constexpr std::size_t shortestPhrase = 3;

/// For each of the first bytes of a phrase and each byte value, the phrases (one bit each) that
/// have that byte there or are already over: a place can start a phrase only where the masks of
/// the bytes from it share a bit.
constexpr auto prefixMasks = [] {
    std::array<std::array<std::uint32_t, 256>, maskedLength> masks{};
    for (std::size_t p = 0; p < phraseTable.size; ++p) {
        const std::string_view text = phraseTable.phrases[p].text;
        for (std::size_t k = 0; k < maskedLength; ++k) {
            for (std::size_t byte = 0; byte < 256; ++byte) {
                if (k >= text.size() || static_cast<unsigned char>(text[k]) == byte) {
                    masks[k][byte] |= 1U << p;
                }
            }
        }
    }
    return masks;
}();

/// For each set of kinds already known, the phrases that could still tell something new.
constexpr auto wantedPhrases = [] {
    std::array<std::uint32_t, allKinds + 1> wanted{};
    for (std::uint8_t known = 0; known <= allKinds; ++known) {
        for (std::size_t p = 0; p < phraseTable.size; ++p) {
            if ((phraseTable.phrases[p].kinds & ~known) != 0) {
                wanted[known] |= 1U << p;
            }
        }
    }
    return wanted;
}();

constexpr bool phrasesFitTheMasks() {
    if (phraseTable.size > 32) {
        return false;
    }
    for (std::size_t p = 0; p < phraseTable.size; ++p) {
        for (const char ch : phraseTable.phrases[p].text) {
            if ((ch < 'a' || ch > 'z') && ch != ' ') {
                return false;
            }
        }
        if (phraseTable.phrases[p].text.size() < shortestPhrase) {
            return false;
        }
    }
    return true;
}
static_assert(phrasesFitTheMasks(), "phrases are lower-case ASCII, at most 32, of 3 bytes or more");

constexpr bool isAsciiDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

constexpr bool isAsciiLetterOrDigit(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || isAsciiDigit(ch);
}

/// A word character of ICU's `\b` among ASCII characters.
constexpr bool isAsciiWordByte(char ch) {
    return isAsciiLetterOrDigit(ch) || ch == '_';
}

/// Whether the number pattern matches somewhere in ASCII text. Among ASCII characters ICU's `\b`
/// lies exactly between a word character and another character or an end, so the pattern
/// matches where a run of word characters is all digits (the run alone is a match), and nowhere
/// else (a run that holds a letter or "_" has no `\b` between its digits and the letter).
bool asciiHoldsNumber(std::string_view ascii) {
    bool inRun = false;
    bool allDigits = false;
    for (const char ch : ascii) {
        if (isAsciiWordByte(ch)) {
            allDigits = (inRun ? allDigits : true) && isAsciiDigit(ch);
            inRun = true;
        } else if (inRun && allDigits) {
            return true;
        } else {
            inRun = false;
        }
    }
    return inRun && allDigits;
}

/// Whether `token` may be one sentence punctuation mark: those of ASCII are one byte, the others
/// two or three bytes beyond ASCII.
bool mayBeLoneMark(std::string_view token) {
    if (token.size() == 1) {
        return !isAsciiLetterOrDigit(token[0]);
    }
    return token.size() >= 2 && token.size() <= 3 && static_cast<unsigned char>(token[0]) >= 0x80;
}

/// What the phrases of a sentence tell, from its lower-case form.
struct PhraseFindings {
    std::uint8_t kinds = 0;  ///< the kinds found; `connectiveKind` only where `\b` surely holds
    bool connectiveUndecided = false;  ///< a connective sits beside a character beyond ASCII
};

/// Whether ICU's `\b` holds between the ASCII letter of a phrase and the byte at `at` of `text`
/// (before or after it): true or false when that byte is ASCII or an end, nothing beyond ASCII,
/// where combining marks and format characters would need the character database.
std::optional<bool> asciiBoundary(std::string_view text, std::size_t at, bool before) {
    if (before ? at == 0 : at == text.size()) {
        return true;
    }
    const char ch = text[before ? at - 1 : at];
    if (static_cast<unsigned char>(ch) >= 0x80) {
        return std::nullopt;
    }
    return !isAsciiWordByte(ch);
}

/// Looks for every phrase in `lower` in one pass, stopping once nothing more can be learnt;
/// `known` are the kinds that need no looking for.
PhraseFindings findPhrases(std::string_view lower, std::uint8_t known) {
    PhraseFindings found{known, false};
    std::uint32_t wanted = wantedPhrases[known];
    const auto* bytes = reinterpret_cast<const unsigned char*>(lower.data());
    for (std::size_t i = 0; wanted != 0 && i + shortestPhrase <= lower.size(); ++i) {
        std::uint32_t candidates = prefixMasks[0][bytes[i]] & prefixMasks[1][bytes[i + 1]] &
                                   prefixMasks[2][bytes[i + 2]] & wanted;
        for (std::size_t k = shortestPhrase;
             candidates != 0 && k < maskedLength && i + k < lower.size(); ++k) {
            candidates &= prefixMasks[k][bytes[i + k]];
        }
        while (candidates != 0) {
            const Phrase& phrase = phraseTable.phrases[std::countr_zero(candidates)];
            candidates &= candidates - 1;
            if (lower.compare(i, phrase.text.size(), phrase.text) != 0) {
                continue;
            }
            found.kinds |= phrase.kinds & ~connectiveKind;
            if ((phrase.kinds & connectiveKind) != 0) {
                const std::optional<bool> start = asciiBoundary(lower, i, true);
                const std::optional<bool> end = asciiBoundary(lower, i + phrase.text.size(), false);
                if (start == true && end == true) {
                    found.kinds |= connectiveKind;
                } else if (start != false && end != false) {
                    found.connectiveUndecided = true;
                }
            }
        }
        wanted &= wantedPhrases[found.kinds];
    }
    return found;
}

/// Each byte with ASCII letters lowered.
constexpr auto asciiLowered = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] =
            static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    }
    return table;
}();

/// What the sentence scan notes of a byte, one bit each.
constexpr std::uint8_t highByte = 1;   ///< beyond ASCII
constexpr std::uint8_t digitByte = 2;  ///< an ASCII digit
constexpr std::uint8_t parenByte = 4;  ///< "(" or ")"
constexpr auto byteClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const auto ch = static_cast<char>(byte);
        table[byte] = static_cast<std::uint8_t>((byte >= 0x80 ? highByte : 0) |
                                                (isAsciiDigit(ch) ? digitByte : 0) |
                                                (ch == '(' || ch == ')' ? parenByte : 0));
    }
    return table;
}();

/// The sentence scan: takes a sentence token by token and tells whether it is dense and which
/// phrases it holds, with one buffer and one pair of matchers for all the sentences of a text.
///
/// The sentence is read as its tokens joined with single spaces, lower-cased for the phrases.
/// Its ASCII letters are lowered byte by byte, unless a character beyond ASCII lowers or folds
/// into ASCII letters (then the full mapping decides, and the patterns run on the whole
/// sentence). Else the patterns are decided from the bytes wherever ASCII surrounds what they
/// look at, and run only on what remains: the number pattern on a token beyond ASCII that holds
/// a digit (no match crosses the space between two tokens, and `\b` sees that space as it sees
/// an end of the text), the connective pattern on a sentence where a connective touches a
/// character beyond ASCII. Lowering ASCII letters changes no match of either pattern.
class SentenceScan {
  public:
    struct Result {
        bool dense = false;
        std::uint8_t phraseKinds = 0;
    };

    void add(std::string_view token) {
        const std::optional<char32_t> mark =
            mayBeLoneMark(token) ? lonePunctuationMark(token) : std::nullopt;
        if (!mark) {
            ++words_;
        } else if (isCommaOrSemicolon(*mark)) {
            ++commas_;
        }
        if (tokenCount_++ > 0) {
            append(" ");
        }
        const std::size_t start = size_;
        if (append(token)) {
            if (hasDigit_ && !number_) {
                number_ = asciiHoldsNumber(token);
            }
            return;
        }
        folding_ = folding_ || holdsFoldingIntoAscii(token);
        beyondAscii_.emplace_back(start, size_ - start);
    }

    /// The findings on the tokens added since the last call, which starts the next sentence.
    Result finish() {
        Result result;
        result.dense = words_ > denseWordLimit || commas_ > 1 || paren_;
        const std::string_view lower = this->lower();
        if (folding_) {
            result.dense = result.dense ||
                           (holdsDecimalDigit(lower) && numberSearch_.search(lower)) ||
                           connectiveSearch_.search(lower);
            result.phraseKinds = findPhrases(toLowerRoot(lower), connectiveKind).kinds;
        } else {
            result.dense = result.dense || number_ || numberBeyondAscii();
            const PhraseFindings found = findPhrases(lower, result.dense ? connectiveKind : 0);
            result.dense = result.dense || (found.kinds & connectiveKind) != 0 ||
                           (found.connectiveUndecided && connectiveSearch_.search(lower));
            result.phraseKinds = found.kinds;
        }
        beyondAscii_.clear();
        size_ = 0;
        tokenCount_ = words_ = commas_ = 0;
        paren_ = hasDigit_ = number_ = folding_ = false;
        return result;
    }

  private:
    /// The sentence so far, lower-cased.
    std::string_view lower() const { return {buffer_.data(), size_}; }

    /// Appends `bytes` to the sentence with ASCII letters lowered, noting parentheses and digits;
    /// false when a byte is beyond ASCII.
    bool append(std::string_view bytes) {
        if (buffer_.size() < size_ + bytes.size()) {
            buffer_.resize(2 * (size_ + bytes.size()));
        }
        auto* out = reinterpret_cast<unsigned char*>(buffer_.data() + size_);
        size_ += bytes.size();
        std::uint8_t classes = 0;
        for (const char ch : bytes) {
            const auto byte = static_cast<unsigned char>(ch);
            *out++ = asciiLowered[byte];
            classes |= byteClasses[byte];
        }
        hasDigit_ = (classes & digitByte) != 0;
        paren_ = paren_ || (classes & parenByte) != 0;
        return (classes & highByte) == 0;
    }

    /// Whether the number pattern matches in a token beyond ASCII; looked at only once the
    /// rest of the sentence has not made it dense, since most such tokens hold no digit.
    bool numberBeyondAscii() {
        return std::any_of(beyondAscii_.begin(), beyondAscii_.end(), [this](const auto& range) {
            const std::string_view piece = lower().substr(range.first, range.second);
            return holdsDecimalDigit(piece) && numberSearch_.search(piece);
        });
    }

    std::vector<char> buffer_;  ///< the sentence in its first `size_` bytes; grows, never shrinks
    std::size_t size_ = 0;
    /// The start and size of each token beyond ASCII in the buffer.
    std::vector<std::pair<std::size_t, std::size_t>> beyondAscii_;
    std::int64_t tokenCount_ = 0;
    std::int64_t words_ = 0;
    std::int64_t commas_ = 0;
    bool paren_ = false;
    bool hasDigit_ = false;  ///< of the token being added
    bool number_ = false;
    bool folding_ = false;
    RegexSearch numberSearch_{numberPattern()};
    RegexSearch connectiveSearch_{connectivePattern()};
};

void appendSentenceEnd(std::int64_t index, char32_t mark, const SentenceScan::Result& sentence,
                       std::vector<PauseCandidate>& out) {
    if (sentence.dense) {
        out.push_back(makeCandidate(index, PauseReason::sentenceEndDense));
    }
    out.push_back(makeCandidate(
        index, isQuestionMark(mark) ? PauseReason::question : PauseReason::sentenceEnd));
    if ((sentence.phraseKinds & turnKind) != 0) {
        out.push_back(makeCandidate(index, PauseReason::conceptualTurn));
    }
    if ((sentence.phraseKinds & definitionKind) != 0) {
        out.push_back(makeCandidate(index, PauseReason::definition));
    }
    if ((sentence.phraseKinds & keyClaimKind) != 0) {
        out.push_back(makeCandidate(index, PauseReason::keyClaim));
    }
}

void appendBlocks(const std::vector<std::int64_t>& indices, PauseReason reason,
                  std::vector<PauseCandidate>& out) {
    for (const std::int64_t index : indices) {
        out.push_back(makeCandidate(index, reason));
    }
}

/// The positions of a candidate list, ordered by the boundary index of their candidates, list
/// order among equal ones. A detected list is a few ascending runs (the scan's, then those of
/// each kind of block end), so the runs are found and merged pairwise.
std::vector<std::size_t> positionsByBoundary(const std::vector<PauseCandidate>& list) {
    std::vector<std::size_t> positions(list.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    const auto before = [&list](std::size_t a, std::size_t b) {
        return list[a].tokenBoundaryIndex < list[b].tokenBoundaryIndex;
    };
    const auto at = [&positions](std::size_t i) {
        return positions.begin() + static_cast<std::ptrdiff_t>(i);
    };
    std::vector<std::size_t> runEnds;
    for (std::size_t i = 1; i <= list.size(); ++i) {
        if (i == list.size() || before(i, i - 1)) {
            runEnds.push_back(i);
        }
    }
    while (runEnds.size() > 1) {
        std::vector<std::size_t> merged;
        for (std::size_t k = 0; k < runEnds.size(); k += 2) {
            if (k + 1 == runEnds.size()) {
                merged.push_back(runEnds[k]);
                break;
            }
            const std::size_t start = k == 0 ? 0 : runEnds[k - 1];
            std::inplace_merge(at(start), at(runEnds[k]), at(runEnds[k + 1]), before);
            merged.push_back(runEnds[k + 1]);
        }
        runEnds = std::move(merged);
    }
    return positions;
}

/// The candidates at `positions` of `list`, whose boundaries ascend, in priority order: a
/// counting sort over their distinct priorities, or a stable sort by priority where there are
/// many of them.
std::vector<PauseCandidate> inPriorityOrder(const std::vector<PauseCandidate>& list,
                                            const std::vector<std::size_t>& positions) {
    constexpr std::size_t fewPriorities = 16;
    std::vector<std::int64_t> priorities;
    std::vector<PauseCandidate> ordered;
    ordered.reserve(positions.size());
    for (const std::size_t p : positions) {
        if (std::find(priorities.begin(), priorities.end(), list[p].priority) != priorities.end()) {
            continue;
        }
        if (priorities.size() == fewPriorities) {
            for (const std::size_t q : positions) {
                ordered.push_back(list[q]);
            }
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const PauseCandidate& a, const PauseCandidate& b) {
                                 return a.priority > b.priority;
                             });
            return ordered;
        }
        priorities.push_back(list[p].priority);
    }
    std::sort(priorities.begin(), priorities.end(), std::greater<>());
    const auto rank = [&](std::size_t p) {
        return static_cast<std::size_t>(
            std::find(priorities.begin(), priorities.end(), list[p].priority) - priorities.begin());
    };
    std::array<std::size_t, fewPriorities + 1> next{};
    for (const std::size_t p : positions) {
        ++next[rank(p) + 1];
    }
    for (std::size_t r = 1; r < next.size(); ++r) {
        next[r] += next[r - 1];
    }
    ordered.resize(positions.size());
    for (const std::size_t p : positions) {
        ordered[next[rank(p)]++] = list[p];
    }
    return ordered;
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
    // Prose raises about one candidate per seven or eight tokens in its sentences, Chinese one
    // per eleven; reserved for more, so that the list is not copied as it grows.
    out.reserve(tokens.size() / 6 + blocks.paragraphs.size() + blocks.headings.size() +
                blocks.listItems.size());
    SentenceScan sentence;
    std::size_t sentenceStart = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        sentence.add(token);
        // Most tokens end in a letter or a digit, which is no mark.
        if (!token.empty() && isAsciiLetterOrDigit(token.back())) {
            continue;
        }
        const std::optional<char32_t> mark = terminalMark(token);
        if (!mark) {
            continue;
        }
        if (isCommaOrSemicolon(*mark)) {
            if ((i - sentenceStart) % clauseStride == 0) {
                out.push_back(
                    makeCandidate(static_cast<std::int64_t>(i), PauseReason::clauseBoundary));
            }
        } else if (isSentenceTerminator(*mark)) {
            appendSentenceEnd(static_cast<std::int64_t>(i), *mark, sentence.finish(), out);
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
    SentenceScan sentence;
    for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i) {
        sentence.add(tokens[i]);
    }
    return sentence.finish().dense;
}

bool priorityOrder(const PauseCandidate& a, const PauseCandidate& b) {
    return a.priority != b.priority ? a.priority > b.priority
                                    : a.tokenBoundaryIndex < b.tokenBoundaryIndex;
}

std::vector<PauseCandidate> resolveCandidates(const std::vector<PauseCandidate>& candidates) {
    std::vector<std::size_t> kept = positionsByBoundary(candidates);
    // Each boundary's candidates now stand together in list order; the first of the highest
    // priority among them moves to the front, over those of the boundaries before.
    std::size_t size = 0;
    for (const std::size_t p : kept) {
        const PauseCandidate& candidate = candidates[p];
        if (size == 0 ||
            candidates[kept[size - 1]].tokenBoundaryIndex != candidate.tokenBoundaryIndex) {
            kept[size++] = p;
        } else if (candidate.priority > candidates[kept[size - 1]].priority) {
            kept[size - 1] = p;
        }
    }
    kept.resize(size);
    return inPriorityOrder(candidates, kept);
}

}  // namespace quillmark
