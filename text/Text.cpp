/*
 * Puts ICU behind functions on UTF-8 text: repairing bytes, cutting clusters and words,
 * classifying code points, trimming, changing case and searching by regular expression. Positions
 * are byte offsets into the given text, and much of the code relies on well-formed input, which
 * ValidUtf8 provides. The cluster walks settle simple cases from code point properties and create
 * an ICU cursor only at the first hard one; that cursor takes its break iterator from a per-thread
 * cache and gives it back. A failure to create an ICU object aborts the process, except for a
 * pattern that does not compile, which leaves a Regex that matches nothing.
 */
#include "text/Text.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillmark {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isAscii(unsigned char byte) {
    return byte < 0x80;
}

[[noreturn]] void icuFailure(const char* what, UErrorCode status) {
    std::fprintf(stderr, "quillmark: ICU failed to create %s: %s\n", what, u_errorName(status));
    std::abort();
}

/// The two kinds of ICU break iterator the walks use.
enum class BreakKind { character, word };

/// The break iterator of `kind` that every walk clones. Built once; ICU makes cloning a shared
/// instance thread-safe.
const icu::BreakIterator& breakPrototype(BreakKind kind) {
    // The root locale keeps the boundaries the same whatever language the user's system is set to.
    const auto create = [](BreakKind k) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(
            k == BreakKind::character
                ? icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)
                : icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !bi) {
            icuFailure(k == BreakKind::character ? "the character break iterator"
                                                 : "the word break iterator",
                       status);
        }
        return bi;
    };
    // Both prototypes are built on the first call, whichever kind it asks for; static
    // initialization makes that happen once even when threads race here.
    static const std::unique_ptr<icu::BreakIterator> character = create(BreakKind::character);
    static const std::unique_ptr<icu::BreakIterator> word = create(BreakKind::word);
    return kind == BreakKind::character ? *character : *word;
}

/// Cloning a break iterator costs far more than cutting a short word, so each thread keeps the
/// iterators it has finished with, by kind, and hands them out again. Only a cache: an
/// iterator's behaviour does not depend on what it was used for before.
thread_local std::array<std::vector<std::unique_ptr<icu::BreakIterator>>, 2> spareIterators;

std::unique_ptr<icu::BreakIterator> acquireIterator(BreakKind kind) {
    // The enum value is the array index (character 0, word 1), so another BreakKind needs a larger
    // array.
    auto& spares = spareIterators[static_cast<std::size_t>(kind)];
    if (spares.empty()) {
        return std::unique_ptr<icu::BreakIterator>(breakPrototype(kind).clone());
    }
    auto bi = std::move(spares.back());
    spares.pop_back();
    return bi;
}

// Nothing trims the cache. If cursors die on the thread that made them, it grows only to the
// largest number of one kind alive at once.
void releaseIterator(BreakKind kind, std::unique_ptr<icu::BreakIterator> bi) {
    if (bi) {
        spareIterators[static_cast<std::size_t>(kind)].push_back(std::move(bi));
    }
}

struct UTextCloser {
    void operator()(UText* ut) const { utext_close(ut); }
};
using UTextPtr = std::unique_ptr<UText, UTextCloser>;

// The UText refers to the caller's bytes without copying them, so they must stay alive and
// unchanged until it is closed.
UTextPtr openUtf8(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        icuFailure("a UTF-8 text", status);
    }
    return UTextPtr(ut);
}

bool inTrimSet(char32_t c, TrimSet set) {
    return set == TrimSet::whitespaceAndNewlines ? isWhitespace(c) : isHorizontalWhitespace(c);
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        // Skip ASCII eight bytes at a time.
        std::uint64_t word = 0;
        if (i + 8 <= length) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            // A byte beyond ASCII has its top bit set, so a zero result clears all eight at once.
            // Otherwise the code below steps byte by byte up to the one that needs decoding.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (isAscii(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]))) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes.data(), i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

// Each ill-formed sequence becomes one U+FFFD and the rest is copied unchanged. The result can
// outgrow the reserved size: 'a', 0xFF, 'b' is 3 bytes and comes out as 5.
std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes.data(), i, length, c);
        if (c < 0) {
            out += replacementCharacter;
        } else {
            out.append(bytes.data() + start, static_cast<std::size_t>(i - start));
        }
    }
    return out;
}

// `at` must lie before the end, at the start of a code point; it is moved past the one returned.
// For the bytes C3 A9 with `at` 0 the result is U+00E9 and `at` becomes 2.
char32_t nextCodePoint(std::string_view validUtf8, std::size_t& at) {
    const auto c = static_cast<unsigned char>(validUtf8[at]);
    if (c < 0x80) {
        ++at;
        return c;
    }
    auto i = static_cast<int32_t>(at);
    UChar32 decoded = 0;
    U8_NEXT(validUtf8.data(), i, static_cast<int32_t>(validUtf8.size()), decoded);
    at = static_cast<std::size_t>(i);
    return static_cast<char32_t>(decoded);
}

// Well-formed bytes are only viewed, so the caller must keep them alive as long as this object is
// used. A copy is made only when something has to be replaced.
ValidUtf8::ValidUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        view_ = bytes;
    } else {
        owned_ = toValidUtf8(bytes);
        view_ = owned_;
    }
}

namespace {

/// A break iterator of one kind bound to one text for the life of this object.
class BoundCursor {
  public:
    // Binding through a UText makes the iterator report byte offsets into the UTF-8 text; a
    // UnicodeString would give UTF-16 positions, which the callers could not use.
    BoundCursor(BreakKind kind, std::string_view text)
        : kind_(kind), ut_(openUtf8(text)), bi_(acquireIterator(kind)) {
        UErrorCode status = U_ZERO_ERROR;
        bi_->setText(ut_.get(), status);
        if (U_FAILURE(status)) {
            icuFailure("a break iterator text", status);
        }
    }
    ~BoundCursor() {
        // Detach from our UText before it closes, then keep the iterator for reuse.
        bi_->setText(icu::UnicodeString());
        releaseIterator(kind_, std::move(bi_));
    }
    BoundCursor(const BoundCursor&) = delete;
    BoundCursor& operator=(const BoundCursor&) = delete;

    icu::BreakIterator& iterator() { return *bi_; }

  private:
    BreakKind kind_;
    UTextPtr ut_;
    std::unique_ptr<icu::BreakIterator> bi_;
};

}  // namespace

/// ICU's character break iterator bound to one text for the life of this object.
class IcuCharacterCursor {
  public:
    explicit IcuCharacterCursor(std::string_view text) : cursor_(BreakKind::character, text) {}
    IcuCharacterCursor(const IcuCharacterCursor&) = delete;
    IcuCharacterCursor& operator=(const IcuCharacterCursor&) = delete;

    /// The first boundary after `pos` (a boundary itself).
    std::size_t boundaryAfter(std::size_t pos, std::size_t textSize) {
        const auto here = static_cast<int32_t>(pos);
        icu::BreakIterator& bi = cursor_.iterator();
        // The walk may have passed many simple clusters since ICU was last asked. next() serves
        // when the iterator already stands at `pos`; otherwise following() first has to move it
        // there.
        const int32_t next = bi.current() == here ? bi.next() : bi.following(here);
        return next == icu::BreakIterator::DONE ? textSize : static_cast<std::size_t>(next);
    }

    /// The last boundary before `pos` (a boundary itself, greater than 0).
    std::size_t boundaryBefore(std::size_t pos) {
        const auto here = static_cast<int32_t>(pos);
        icu::BreakIterator& bi = cursor_.iterator();
        // The same choice as in boundaryAfter, going backward.
        const int32_t prev = bi.current() == here ? bi.previous() : bi.preceding(here);
        return prev == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(prev);
    }

  private:
    BoundCursor cursor_;
};

// Defined where IcuCharacterCursor is complete, so that deleting it runs the destructors that
// return its break iterator to the cache.
void IcuCharacterCursorDeleter::operator()(IcuCharacterCursor* cursor) const {
    delete cursor;
}

namespace {

// Most text needs only a small part of the extended grapheme cluster rules. A code point whose
// Grapheme_Cluster_Break value is Other and that is not Extended_Pictographic starts a cluster
// that takes in exactly the Extend, ZWJ and SpacingMark code points after it; Control, CR and LF
// stand alone (CR LF together). Everything else (Prepend, Hangul, regional indicators, emoji
// sequences, marks with no base) goes to ICU, which also decides every case the walk below is
// unsure of. The tests compare the result with ICU alone.

bool isSimpleBase(char32_t c) {
    if (c < 0x80) {
        return c >= 0x20 && c != 0x7F;
    }
    const auto cp = static_cast<UChar32>(c);
    // Pictographs are left to ICU because a ZWJ after one can join the next pictograph to the same
    // cluster, while the simple walk would stop before it.
    return u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER &&
           !u_hasBinaryProperty(cp, UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool isControlClass(char32_t c) {
    if (c < 0x80) {
        return c < 0x20 || c == 0x7F;
    }
    const auto gcb = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return gcb == U_GCB_CONTROL || gcb == U_GCB_CR || gcb == U_GCB_LF;
}

// No ASCII character continues a cluster, so the property lookup is spared for the most common
// input. U+0301 after 'e' does continue it.
bool continuesCluster(char32_t c) {
    if (c < 0x80) {
        return false;
    }
    const auto gcb = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK;
}

// Needed only going backward: a Prepend code point joins what follows it, so a base cannot be
// taken as a cluster of its own before looking at what precedes it. Going forward, Prepend is no
// simple base and reaches ICU anyway.
bool isPrepend(char32_t c) {
    return c >= 0x80 && u_getIntPropertyValue(static_cast<UChar32>(c),
                                              UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND;
}

/// The code point at `pos` and the position after it.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (isAscii(byte)) {
        return {byte, pos + 1};
    }
    UChar32 c = 0;
    auto i = static_cast<int32_t>(pos);
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    // An ill-formed sequence reads as U+FFFD, yet the position still moves past it, so a loop over
    // the text ends.
    return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(i)};
}

/// The code point that ends before `pos` and its start.
std::pair<char32_t, std::size_t> codePointBefore(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos - 1]);
    if (isAscii(byte)) {
        return {byte, pos - 1};
    }
    UChar32 c = 0;
    auto i = static_cast<int32_t>(pos);
    // Steps back over the continuation bytes to the lead byte, never below 0, and leaves `i` at
    // the start of the code point.
    U8_PREV(text.data(), 0, i, c);
    return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(i)};
}

}  // namespace

// Cuts one cluster from `pos_`, which is always a cluster boundary because each call leaves it at
// the end it found. Control characters and simple bases are settled here, the rest by ICU. At the
// end of the text `out` is left as it was.
bool ClusterIterator::next(Cluster& out) {
    if (pos_ >= text_.size()) {
        return false;
    }
    const auto [first, afterFirst] = codePointAt(text_, pos_);
    std::size_t end = 0;
    if (isControlClass(first)) {
        const bool crlf = first == U'\r' && afterFirst < text_.size() && text_[afterFirst] == '\n';
        end = crlf ? afterFirst + 1 : afterFirst;
    } else if (isSimpleBase(first)) {
        end = afterFirst;
        // For 'e' followed by U+0301 and U+0302, `end` goes from 1 to 3 to 5, and the next base or
        // the end of the text stops it.
        while (end < text_.size()) {
            const auto [c, after] = codePointAt(text_, end);
            if (!continuesCluster(c)) {
                break;
            }
            end = after;
        }
    } else {
        // Created at the first hard cluster and kept for later ones, so text made only of simple
        // clusters never pays for a break iterator.
        if (!icu_) {
            icu_.reset(new IcuCharacterCursor(text_));
        }
        end = icu_->boundaryAfter(pos_, text_.size());
    }
    out = Cluster{pos_, end, first};
    pos_ = end;
    return true;
}

// Mirrors ClusterIterator::next from the end of the text. It sees the last code point of a cluster
// first, so it can settle fewer cases by itself: a trailing mark does not tell where its base is,
// and goes to ICU.
bool ReverseClusterIterator::previous(Cluster& out) {
    if (pos_ == 0) {
        return false;
    }
    const std::size_t end = pos_;
    const auto [last, lastStart] = codePointBefore(text_, end);
    std::size_t start = end;
    // Tested before the other controls so that CR LF comes back as one cluster of two bytes, as it
    // does going forward.
    if (last == U'\n') {
        start = lastStart > 0 && text_[lastStart - 1] == '\r' ? lastStart - 1 : lastStart;
    } else if (isControlClass(last) ||
               (isSimpleBase(last) &&
                (lastStart == 0 || !isPrepend(codePointBefore(text_, lastStart).first)))) {
        start = lastStart;
    } else {
        if (!icu_) {
            icu_.reset(new IcuCharacterCursor(text_));
        }
        start = icu_->boundaryBefore(end);
    }
    // `last` is the final code point of the cluster, but Cluster holds the first, so it is decoded
    // again from `start`.
    out = Cluster{start, end, codePointAt(text_, start).first};
    pos_ = start;
    return true;
}

std::vector<Cluster> clusters(std::string_view validUtf8) {
    std::vector<Cluster> result;
    ClusterIterator it(validUtf8);
    Cluster c;
    while (it.next(c)) {
        result.push_back(c);
    }
    return result;
}

std::size_t clusterCount(std::string_view validUtf8) {
    // ASCII without CR is one character per byte; most frame texts are.
    if (std::all_of(validUtf8.begin(), validUtf8.end(),
                    [](char c) { return isAscii(static_cast<unsigned char>(c)) && c != '\r'; })) {
        return validUtf8.size();
    }
    // Text with a CR is walked because CR LF counts once: "a\r\nb" has 4 bytes but 3 characters.
    std::size_t n = 0;
    ClusterIterator it(validUtf8);
    Cluster c;
    while (it.next(c)) {
        ++n;
    }
    return n;
}

// Copies the text, dropping in each cluster the marks after the first `maxMarksPerCluster`. Code
// points that are not marks are kept, and ill-formed input comes out repaired.
std::string withMarksCapped(std::string_view text) {
    const ValidUtf8 valid(text);
    const std::string_view view = valid.view();
    std::string out;
    out.reserve(view.size());
    ClusterIterator it(view);
    for (Cluster cluster; it.next(cluster);) {
        // A cluster of no more bytes than the cap has no more marks either.
        if (cluster.end - cluster.begin <= maxMarksPerCluster) {
            out.append(view.substr(cluster.begin, cluster.end - cluster.begin));
            continue;
        }
        std::size_t marks = 0;
        for (std::size_t pos = cluster.begin; pos < cluster.end;) {
            const auto [c, after] = codePointAt(view, pos);
            const bool isMark = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
            // The order of the test matters: the count rises only for marks, so a base or a joiner
            // never uses up the allowance.
            if (!isMark || ++marks <= maxMarksPerCluster) {
                out.append(view.substr(pos, after - pos));
            }
            pos = after;
        }
    }
    return out;
}

bool isWhitespace(char32_t c) {
    if (c < 0x80) {
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    }
    // This takes in the no-break space U+00A0 but not the zero width space U+200B, which lacks the
    // White_Space property.
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
}

// Whitespace without the line and paragraph breaks, which are ruled out first; a tab still counts.
bool isHorizontalWhitespace(char32_t c) {
    switch (c) {
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return false;
        default:
            return isWhitespace(c);
    }
}

bool isLetter(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    // Alphabetic is wider than the letter categories: it also holds letter numbers such as the
    // Roman numeral U+2160 and many vowel signs.
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0;
}

bool isSpacelessScript(char32_t c) {
    // Thai (U+0E00) is the first block of these scripts.
    if (c < 0x0E00) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The lookup gives the code point's own script, so marks shared between scripts, such as the
    // ideographic full stop U+3002, are Common and yield false. Hangul is not listed either, as
    // Korean puts spaces between words.
    switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_THAI:
        case USCRIPT_LAO:
        case USCRIPT_KHMER:
        case USCRIPT_MYANMAR:
            return U_SUCCESS(status);
        default:
            return false;
    }
}

// Only the P categories count; '+' and '$' are symbols and yield false.
bool isPunctuation(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0;
}

// Covers opening brackets and initial quotes such as U+00AB. The straight quotes of ASCII belong
// to neither category, as they do not show a direction.
bool isOpeningPunctuation(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_PS_MASK | U_GC_PI_MASK)) != 0;
}

// Returns the inner boundaries in ascending order, without 0 and the end of the text. Runs of
// spaces are segments too: "Hi you" gives 2 and 3.
std::vector<std::size_t> wordBoundaries(std::string_view validUtf8) {
    std::vector<std::size_t> boundaries;
    if (validUtf8.empty()) {
        return boundaries;
    }
    BoundCursor cursor(BreakKind::word, validUtf8);
    icu::BreakIterator& bi = cursor.iterator();
    bi.first();
    for (int32_t at = bi.next(); at != icu::BreakIterator::DONE; at = bi.next()) {
        if (static_cast<std::size_t>(at) < validUtf8.size()) {
            boundaries.push_back(static_cast<std::size_t>(at));
        }
    }
    return boundaries;
}

bool isDecimalDigit(char32_t c) {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    // Superscripts and fractions are not decimal digits: U+00B2 yields false here but true in
    // hasNumericValue.
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool foldsIntoAscii(char32_t c) {
    // The code points beyond ASCII whose full case folding holds an ASCII letter: dotted
    // capital I, long s, sharp s and capital sharp s, n preceded by apostrophe, j with caron,
    // the letters with a mark folded apart (U+1E96 to U+1E9A), the Kelvin sign and the Latin
    // ligatures. A test checks the list against ICU over every code point.
    switch (c) {
        case U'\u00DF':
        case U'\u0130':
        case U'\u0149':
        case U'\u017F':
        case U'\u01F0':
        case U'\u1E9E':
        case U'\u212A':
            return true;
        default:
            return (c >= 0x1E96 && c <= 0x1E9A) || (c >= 0xFB00 && c <= 0xFB06);
    }
}

namespace {

/// Whether some code point of well-formed `validUtf8` passes `test`.
template <typename Test>
bool anyCodePoint(std::string_view validUtf8, Test&& test) {
    const auto length = static_cast<int32_t>(validUtf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(validUtf8.data(), i, length, c);
        // Well-formed input matters here: for an ill-formed sequence `c` is negative, and the cast
        // would hand the test a value that is no code point.
        if (test(static_cast<char32_t>(c))) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool holdsDecimalDigit(std::string_view validUtf8) {
    return anyCodePoint(validUtf8, isDecimalDigit);
}

bool holdsFoldingIntoAscii(std::string_view validUtf8) {
    return anyCodePoint(validUtf8, foldsIntoAscii);
}

bool hasNumericValue(char32_t c) {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    // Wider than isDecimalDigit: the fraction U+00BD and Roman numerals have a numeric value as
    // well.
    return u_getNumericValue(static_cast<UChar32>(c)) != U_NO_NUMERIC_VALUE;
}

// Finds the kept range from both sides, judging each cluster by its first code point, so a space
// carrying a combining accent is trimmed whole. "  ab " gives {2, 4}.
std::pair<std::size_t, std::size_t> trimmedRange(std::string_view validUtf8, TrimSet set) {
    Cluster c;
    std::size_t begin = validUtf8.size();
    ClusterIterator forward(validUtf8);
    while (forward.next(c)) {
        if (!inTrimSet(c.first, set)) {
            begin = c.begin;
            break;
        }
    }
    // Either the text is empty or all of it is trimmed; the result is then an empty range at its
    // end.
    if (begin == validUtf8.size()) {
        return {begin, begin};
    }
    std::size_t end = begin;
    ReverseClusterIterator backward(validUtf8);
    // The cluster found going forward is not in the set, so this walk stops there at the latest
    // and `end` lies after `begin`.
    while (backward.previous(c) && c.end > begin) {
        if (!inTrimSet(c.first, set)) {
            end = c.end;
            break;
        }
    }
    return {begin, end};
}

// The result views the caller's bytes and lives no longer than they do.
std::string_view trimmed(std::string_view validUtf8, TrimSet set) {
    const auto [begin, end] = trimmedRange(validUtf8, set);
    return validUtf8.substr(begin, end - begin);
}

namespace {

bool allAscii(std::string_view text) {
    for (const char ch : text) {
        if (!isAscii(static_cast<unsigned char>(ch))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ASCII text is mapped byte by byte; anything else goes through UTF-16 and ICU as a whole. The
// root locale gives 'i' the capital 'I' even on a Turkish system. The number of characters can
// change: U+00DF becomes "SS".
std::string toUpperRoot(std::string_view validUtf8) {
    std::string out;
    if (allAscii(validUtf8)) {
        out.reserve(validUtf8.size());
        for (const char ch : validUtf8) {
            out += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        }
        return out;
    }
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(validUtf8.data(), static_cast<int32_t>(validUtf8.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string utf8Of(char32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, and U8_APPEND_UNSAFE does not check
    // for them, so they are replaced before it runs. U+00E9 passes and gives the two bytes C3 A9.
    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        return std::string(replacementCharacter);
    }
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes.data(), length, c);
    return {bytes.data(), static_cast<std::size_t>(length)};
}

// Works as toUpperRoot does. ICU gets the whole text because lower case can depend on the
// neighbours: a capital sigma at the end of a word becomes the final form U+03C2.
std::string toLowerRoot(std::string_view validUtf8) {
    std::string out;
    if (allAscii(validUtf8)) {
        out.reserve(validUtf8.size());
        for (const char ch : validUtf8) {
            out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        return out;
    }
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(validUtf8.data(), static_cast<int32_t>(validUtf8.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

Regex::Regex(std::string_view pattern, Options options) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const uint32_t flags = options == Options::caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                       pattern.data(), static_cast<int32_t>(pattern.size()))),
                                   flags, parseError, status));
    // A pattern that does not compile is not reported here: `pattern_` stays null, and each search
    // then finds nothing.
    if (U_SUCCESS(status)) {
        pattern_ = std::move(compiled);
    }
}

// Defaulted here, where ICU's pattern type is complete, as destroying the owned pattern requires.
Regex::~Regex() = default;

namespace {

/// A matcher over `text` for one search; ICU matchers are per-use, patterns are shared.
std::unique_ptr<icu::RegexMatcher> matcherOver(const icu::RegexPattern& pattern, UText* text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    if (U_FAILURE(status)) {
        icuFailure("a regular expression matcher", status);
    }
    // RegexSearch passes null and sets the text at each search, while Regex::matches binds its one
    // text at once.
    if (text != nullptr) {
        matcher->reset(text);
    }
    return matcher;
}

}  // namespace

// Builds a matcher for this one call; for many texts against one pattern, keeping a RegexSearch
// spares that cost.
bool Regex::search(std::string_view validUtf8) const {
    return RegexSearch(*this).search(validUtf8);
}

// The matcher refers to the compiled pattern without owning it, so the Regex must outlive this
// object.
RegexSearch::RegexSearch(const Regex& regex) {
    if (regex.pattern_) {
        matcher_ = matcherOver(*regex.pattern_, nullptr);
    }
}

RegexSearch::~RegexSearch() {
    matcher_.reset();  // before the text it looks at
    if (text_ != nullptr) {
        utext_close(text_);
    }
}

// Tells whether the pattern matches anywhere in the text. Each call changes the shared matcher and
// UText, so one object must not be used by two threads at once.
bool RegexSearch::search(std::string_view validUtf8) {
    if (!matcher_) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Passing the previous UText back lets ICU reuse it instead of allocating another; on the
    // first call it is null and a new one is made.
    text_ =
        utext_openUTF8(text_, validUtf8.data(), static_cast<int64_t>(validUtf8.size()), &status);
    if (U_FAILURE(status)) {
        icuFailure("a UTF-8 text", status);
    }
    matcher_->reset(text_);
    return matcher_->find(0, status) && U_SUCCESS(status);
}

// Gives the byte range [start, end) of each whole match, in text order and without overlap: "ab"
// in "xabab" gives {1, 3} and {3, 5}. Capture groups are not reported.
std::vector<std::pair<std::size_t, std::size_t>> Regex::matches(std::string_view validUtf8) const {
    std::vector<std::pair<std::size_t, std::size_t>> result;
    if (!pattern_) {
        return result;
    }
    // Declared before the matcher so that it is destroyed after it; the matcher reads from this
    // text.
    const UTextPtr text = openUtf8(validUtf8);
    const auto matcher = matcherOver(*pattern_, text.get());
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find()) {
        const int64_t start = matcher->start64(status);
        const int64_t end = matcher->end64(status);
        if (U_FAILURE(status)) {
            break;
        }
        result.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    }
    return result;
}

}  // namespace quillmark
