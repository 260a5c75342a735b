#pragma once

// Text primitives shared by every part of the reading engine and the pause planner.
//
// Strings are UTF-8 at every interface. A "character" is an extended grapheme cluster (ICU's
// character break rules); its class (whitespace, letter, digit) is that of its first code point.
// Functions that take outside text accept ill-formed UTF-8 and read each ill-formed sequence as
// U+FFFD, so no input can make ICU or the code above it misbehave.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
class RegexMatcher;
U_NAMESPACE_END

struct UText;

namespace quillmark {

/// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// `bytes` with every ill-formed sequence replaced by U+FFFD (one per maximal ill-formed
/// subpart, as ICU and the Unicode standard recommend).
std::string toValidUtf8(std::string_view bytes);

/// A view of outside text that is guaranteed well-formed: the input itself when it already is,
/// otherwise an owned, repaired copy.
class ValidUtf8 {
  public:
    explicit ValidUtf8(std::string_view bytes);
    /// Refused: the view would outlive the temporary it looks at.
    explicit ValidUtf8(std::string&&) = delete;
    ValidUtf8(const ValidUtf8&) = delete;
    ValidUtf8& operator=(const ValidUtf8&) = delete;

    std::string_view view() const { return view_; }

  private:
    std::string owned_;
    std::string_view view_;
};

/// The code point of well-formed `validUtf8` that starts at byte `at` (before its end), moving
/// `at` past it.
char32_t nextCodePoint(std::string_view validUtf8, std::size_t& at);

/// One extended grapheme cluster: the byte range [begin, end) and its first code point.
struct Cluster {
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t first = 0;

    bool operator==(const Cluster&) const = default;
};

/// ICU's character break iterator bound to one text; created only when a walk meets
/// non-ASCII text.
class IcuCharacterCursor;
struct IcuCharacterCursorDeleter {
    void operator()(IcuCharacterCursor* cursor) const;
};
using IcuCursorPtr = std::unique_ptr<IcuCharacterCursor, IcuCharacterCursorDeleter>;

/// Walks the grapheme clusters of well-formed UTF-8 text from the start. Runs of ASCII are cut
/// without ICU (between two ASCII characters there is always a boundary, except inside CR LF);
/// everything else goes through ICU's character break iterator.
class ClusterIterator {
  public:
    explicit ClusterIterator(std::string_view validUtf8) : text_(validUtf8) {}

    /// The next cluster, or false at the end of the text.
    bool next(Cluster& out);

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    IcuCursorPtr icu_;
};

/// Walks the grapheme clusters of well-formed UTF-8 text from the end.
class ReverseClusterIterator {
  public:
    explicit ReverseClusterIterator(std::string_view validUtf8)
        : text_(validUtf8), pos_(validUtf8.size()) {}

    /// The previous cluster, or false at the start of the text.
    bool previous(Cluster& out);

  private:
    std::string_view text_;
    std::size_t pos_;
    IcuCursorPtr icu_;
};

/// The clusters of well-formed UTF-8 text, in order.
std::vector<Cluster> clusters(std::string_view validUtf8);

/// Number of grapheme clusters in well-formed UTF-8 text.
std::size_t clusterCount(std::string_view validUtf8);

/// True when the cluster is exactly the single code point `c` (a "." followed by a combining
/// mark is a different character from ".").
inline bool clusterIs(const Cluster& cluster, char32_t c) {
    const std::size_t width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    return cluster.first == c && cluster.end - cluster.begin == width;
}

/// The most combining marks that one grapheme cluster keeps where text is drawn or measured.
/// Real writing stays far below it: Vietnamese stacks two marks on a letter, pointed and
/// cantillated Hebrew five or six, Indic syllables with Vedic accents about six, the tallest
/// Tibetan stacks of Sanskrit mantras about ten. Thirty is the bound that Unicode's Stream-Safe
/// Text Format (UAX #15) sets on a run of non-starters, chosen there as far beyond any
/// linguistic or technical use. Past it marks only pile up ("Zalgo" text, or worse), and the
/// time to shape and draw a cluster grows with them: ten thousand on one letter take Qt a good
/// part of a second.
inline constexpr std::size_t maxMarksPerCluster = 30;

/// `text` as the front ends draw and measure it (the text itself, its tokens and its frames keep
/// every mark): each grapheme cluster keeps its first `maxMarksPerCluster` combining marks and
/// drops the others; every other code point stays, in order. A combining mark is a code point of
/// General_Category Mn, Mc or Me, rather than one of canonical combining class above 0: enclosing
/// marks, most Indic vowel signs, Tibetan subjoined letters and the variation selectors have
/// class 0, and pile up as well as any. Ill-formed sequences come out as U+FFFD.
std::string withMarksCapped(std::string_view text);

/// Unicode White_Space.
bool isWhitespace(char32_t c);
/// White_Space without the line breaks: spaces of every kind and tab.
bool isHorizontalWhitespace(char32_t c);
/// Unicode Alphabetic.
bool isLetter(char32_t c);
/// The Script property is one of those written without spaces between words: Han, Hiragana,
/// Katakana, Thai, Lao, Khmer or Myanmar.
bool isSpacelessScript(char32_t c);
/// General_Category P (any punctuation).
bool isPunctuation(char32_t c);
/// Opening punctuation: General_Category Ps or Pi.
bool isOpeningPunctuation(char32_t c);
/// General_Category Nd: what `\d` matches in an ICU regular expression.
bool isDecimalDigit(char32_t c);

/// `c` lies beyond ASCII and its full case folding, or its lower case, holds an ASCII letter (the
/// long s, the Kelvin sign, the "fi" ligature, …): a case-insensitive match of an ASCII word may
/// run through it.
bool foldsIntoAscii(char32_t c);

/// Whether some code point of well-formed `validUtf8` is a decimal digit, or folds into ASCII.
bool holdsDecimalDigit(std::string_view validUtf8);
bool holdsFoldingIntoAscii(std::string_view validUtf8);

/// The code point has a numeric value (digits, numerals, fractions, …).
bool hasNumericValue(char32_t c);

/// The byte offsets inside well-formed UTF-8 text (neither 0 nor its size) at which ICU's word
/// break iterator of the root locale cuts it, ascending. Its dictionaries segment the scripts
/// written without spaces into words.
std::vector<std::size_t> wordBoundaries(std::string_view validUtf8);

/// Which characters a trim removes from the ends of a string.
enum class TrimSet {
    whitespaceAndNewlines,  ///< every White_Space character
    horizontalWhitespace,   ///< White_Space without line breaks
};

/// Byte range [begin, end) of `validUtf8` without the leading and trailing characters whose
/// first code point is in `set`. Trimming goes by whole clusters, so a space carrying a
/// combining mark is trimmed as the one character it is.
std::pair<std::size_t, std::size_t> trimmedRange(std::string_view validUtf8, TrimSet set);

/// `validUtf8` trimmed as `trimmedRange` says.
std::string_view trimmed(std::string_view validUtf8, TrimSet set);

/// The UTF-8 form of the code point `c`; U+FFFD for a surrogate or a value past U+10FFFF.
std::string utf8Of(char32_t c);

/// Full upper-case and lower-case mappings in the root locale.
std::string toUpperRoot(std::string_view validUtf8);
std::string toLowerRoot(std::string_view validUtf8);

/// An ICU regular expression compiled once and shared; matching is thread-safe.
class Regex {
  public:
    enum class Options { none, caseInsensitive };

    /// Compiles `pattern`; `valid()` is false when it does not compile.
    explicit Regex(std::string_view pattern, Options options = Options::none);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid() const { return pattern_ != nullptr; }

    /// Whether the pattern matches anywhere in `validUtf8` (ICU find semantics).
    bool search(std::string_view validUtf8) const;

    /// Byte ranges of all non-overlapping matches, in order.
    std::vector<std::pair<std::size_t, std::size_t>> matches(std::string_view validUtf8) const;

  private:
    friend class RegexSearch;
    std::unique_ptr<icu::RegexPattern> pattern_;
};

/// One matcher of a pattern, searching text after text without being made again. Matchers
/// hold state, so each belongs to one thread; the pattern must outlive it.
class RegexSearch {
  public:
    explicit RegexSearch(const Regex& regex);
    ~RegexSearch();
    RegexSearch(const RegexSearch&) = delete;
    RegexSearch& operator=(const RegexSearch&) = delete;

    /// As `Regex::search`.
    bool search(std::string_view validUtf8);

  private:
    std::unique_ptr<icu::RegexMatcher> matcher_;
    UText* text_ = nullptr;  ///< reopened on each text searched
};

}  // namespace quillmark
