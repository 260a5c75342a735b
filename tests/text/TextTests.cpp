/*
 * Checks the Unicode text helpers: repairing and encoding UTF-8, splitting text into the
 * characters a reader sees, classifying code points, trimming, capping marks, changing case and
 * matching patterns. Most tests run a table of inputs with the exact result expected. Two take
 * their expectations from ICU instead: cluster boundaries are compared on random texts, and the
 * code points that fold into ASCII over the whole Unicode range. Positions are byte offsets into
 * UTF-8 throughout, so a character beyond ASCII moves them by more than one.
 */
#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <random>

#include "text/Text.hpp"

namespace quillmark {
namespace {

// A cluster is a half-open byte range, so its length is end - begin. The pieces are copied and
// don't depend on the text afterwards.
std::vector<std::string> clusterTexts(std::string_view text) {
    std::vector<std::string> out;
    for (const Cluster& c : clusters(text)) {
        out.emplace_back(text.substr(c.begin, c.end - c.begin));
    }
    return out;
}

TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // The number of replacements depends on how far a sequence could still have become valid. E2
    // 80 is a good beginning cut short and gives one, but ED can't be followed by A0, nor can C0
    // begin anything, so there each byte gives one of its own. The literal with \xFF is split
    // because the b after it would be read as part of the escape.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"},                                  // truncated two-byte sequence
        {"\xE2\x80", "\xEF\xBF\xBD"},                              // truncated three-byte sequence
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong slash
        {std::string("a\0b", 3), std::string("a\0b", 3)},          // NUL is a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(toValidUtf8(c.input), c.expected);
        // A text is valid exactly when the repair leaves it unchanged, so the table needs no
        // column for it.
        EXPECT_EQ(isValidUtf8(c.input), c.input == c.expected);
        EXPECT_EQ(ValidUtf8(c.input).view(), c.expected);
    }
}

TEST(Utf8, EncodesEachCodePointLengthAndRefusesSurrogates) {
    // One code point for each length from one to four bytes, then two that can't be encoded: a
    // surrogate, and the first value past 0x10FFFF. Those are written as numbers because a
    // character literal can't name them.
    const std::pair<char32_t, std::string> cases[] = {
        {U'P', "P"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u20AC', "\xE2\x82\xAC"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [codePoint, expected] : cases) {
        // The cast makes the trace show a number; C++20 deletes the stream output of char32_t.
        SCOPED_TRACE(static_cast<std::uint32_t>(codePoint));
        EXPECT_EQ(utf8Of(codePoint), expected);
    }
}

TEST(Clusters, FollowExtendedGraphemeRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ascii", "ab c", {"a", "b", " ", "c"}},
        {"crlf is one character", "a\r\nb", {"a", "\r\n", "b"}},
        {"combining mark joins its base", "e\xCC\x81x", {"e\xCC\x81", "x"}},
        {"combining mark after a space joins the space", " \xCC\x81", {" \xCC\x81"}},
        {"combining mark after a tab stands alone", "\t\xCC\x81", {"\t", "\xCC\x81"}},
        {"zwj family emoji",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "!"}},
        {"flags pair up",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}},
        {"hangul jamo syllable", "\xE1\x84\x80\xE1\x85\xA1", {"\xE1\x84\x80\xE1\x85\xA1"}},
        {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", {"\xE4\xB8\xAD", "\xE6\x96\x87"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clusterTexts(c.text), c.expected);
        EXPECT_EQ(clusterCount(c.text), c.expected.size());
        // Walking backwards yields the same clusters.
        std::vector<std::string> backwards;
        // previous() hands out the last cluster first and returns false once the start is reached,
        // at once for an empty text. Each piece therefore goes in at the front, which restores the
        // reading order for the comparison.
        ReverseClusterIterator it(c.text);
        Cluster cl;
        while (it.previous(cl)) {
            backwards.insert(backwards.begin(), c.text.substr(cl.begin, cl.end - cl.begin));
        }
        EXPECT_EQ(backwards, c.expected);
    }
}

/// Cluster boundaries as ICU alone finds them.
std::vector<std::size_t> icuBoundaries(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // Opening the UTF-8 bytes as a UText makes ICU report byte offsets, which can be compared with
    // Cluster::end directly. A UnicodeString would give offsets in UTF-16 units.
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> bi(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    bi->setText(ut, status);
    std::vector<std::size_t> out;
    // Begins with next(), not first(), so offset 0 is left out and each entry is the end of a
    // cluster. For "a\r\nb" the result is 1, 3, 4.
    for (int32_t p = bi->next(); p != icu::BreakIterator::DONE; p = bi->next()) {
        out.push_back(static_cast<std::size_t>(p));
    }
    // The iterator is released first, while the text it was given is still open.
    bi.reset();
    utext_close(ut);
    return out;
}

TEST(Clusters, AgreeWithIcuOnEveryKindOfCodePoint) {
    // One code point of every grapheme break class, and a few that need care.
    const std::vector<std::string> pieces = {
        "a",
        "Z",
        " ",
        "\t",
        "\r",
        "\n",
        "\x01",
        "\x7F",
        "\xC2\x85",  // controls, NEL
        "\xCC\x81",
        "\xE2\x80\x8D",
        "\xE0\xA4\x83",
        "\xE0\xA4\xBF",  // Extend, ZWJ, SpacingMark
        "\xD8\x80",
        "\xE0\xA4\x95",  // Prepend, Devanagari ka
        "\xE1\x84\x80",
        "\xE1\x85\xA1",
        "\xE1\x86\xA8",
        "\xEA\xB0\x80",  // Hangul L V T LV
        "\xF0\x9F\x87\xA6",
        "\xF0\x9F\x98\x80",
        "\xF0\x9F\x8F\xBB",  // RI, emoji, modifier
        "\xC2\xA9",
        "\xE4\xB8\xAD",
        "\xD7\xA9",
        "\xC3\xA9",
        "\xE2\x80\x94",
        "\xEF\xBF\xBD",
    };
    // The fixed seed gives the same texts on each run with the same standard library, so a failure
    // can be repeated. Another library may draw different ones, as the standard leaves the
    // algorithm of uniform_int_distribution open.
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int j = length(rng); j > 0; --j) {
            // Whole pieces are appended, so the text is always well-formed UTF-8, while neighbours
            // such as \r and \n or two Hangul jamo still meet by chance.
            text += pieces[pick(rng)];
        }
        // PrintToString escapes control characters, which would be unreadable in the trace if
        // printed raw.
        SCOPED_TRACE(testing::PrintToString(text));
        std::vector<std::size_t> forward;
        for (const Cluster& c : clusters(text)) {
            forward.push_back(c.end);
        }
        // Fatal, so the first text that differs ends the test instead of up to 20,000 of them
        // being reported.
        ASSERT_EQ(forward, icuBoundaries(text));
        std::vector<std::size_t> backward;
        // Walking backwards needs its own check because some boundaries depend on what comes
        // before. Three regional indicators of four bytes each end clusters at 8 and 12; a walk
        // from the end that simply paired the last two would find 4 and 12.
        ReverseClusterIterator it(text);
        Cluster c;
        while (it.previous(c)) {
            backward.insert(backward.begin(), c.end);
        }
        ASSERT_EQ(backward, forward);
    }
}

TEST(CharacterClasses, UseUnicodeProperties) {
    EXPECT_TRUE(isWhitespace(U' '));
    EXPECT_TRUE(isWhitespace(U'\n'));
    EXPECT_TRUE(isWhitespace(U'\u00A0'));
    EXPECT_TRUE(isWhitespace(U'\u3000'));
    EXPECT_TRUE(isWhitespace(U'\u2028'));
    EXPECT_FALSE(isWhitespace(U'\u200B'));  // zero width space is not White_Space
    EXPECT_TRUE(isHorizontalWhitespace(U'\t'));
    EXPECT_TRUE(isHorizontalWhitespace(U'\u2003'));
    // The horizontal class leaves out what breaks a line, so \r and the paragraph separator U+2029
    // are refused although it takes in tabs and wide spaces.
    EXPECT_FALSE(isHorizontalWhitespace(U'\r'));
    EXPECT_FALSE(isHorizontalWhitespace(U'\u2029'));
    EXPECT_TRUE(isLetter(U'\u00E9'));
    EXPECT_TRUE(isLetter(U'\u05D0'));  // Hebrew alef
    EXPECT_TRUE(isLetter(U'\u4E2D'));
    EXPECT_FALSE(isLetter(U'5'));
    // This is wider than being a decimal digit: one half passes here, while holdsDecimalDigit
    // refuses it in the next test.
    EXPECT_TRUE(hasNumericValue(U'7'));
    EXPECT_TRUE(hasNumericValue(U'\u0663'));  // Arabic-Indic three
    EXPECT_TRUE(hasNumericValue(U'\u00BD'));  // one half
    EXPECT_FALSE(hasNumericValue(U'x'));
}

TEST(CharacterClasses, TheCodePointsFoldingIntoAsciiAreEveryOneIcuFoldsOrMatchesSo) {
    // Every code point beyond ASCII that ICU's case-insensitive matching takes for an ASCII
    // letter, or that lowers into one: its full case folding or its lower case holds one, or the
    // case closure of the ASCII letters holds it.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet closure(icu::UnicodeString(u"[a-zA-Z]"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Adds the characters equal to an ASCII letter when case is ignored, such as the Kelvin sign
    // U+212A for k and the long s U+017F for s.
    closure.closeOver(USET_CASE_INSENSITIVE);
    const auto holdsAsciiLetter = [](const icu::UnicodeString& s) {
        // Looking at single UTF-16 units is enough, since the halves of a surrogate pair lie at
        // 0xD800 and above and can't be taken for a letter.
        for (int32_t i = 0; i < s.length(); ++i) {
            const char16_t u = s.charAt(i);
            if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
                return true;
            }
        }
        return false;
    };
    int folding = 0;
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
        // Surrogates are no characters by themselves, so they are left out of the comparison.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        icu::UnicodeString folded(c);
        folded.foldCase();
        icu::UnicodeString lowered(c);
        lowered.toLower(icu::Locale::getRoot());
        // Any one of the three is enough. ß is caught by its full folding, "ss", which is two
        // characters long and which a comparison of single code points would miss.
        const bool expected =
            holdsAsciiLetter(folded) || holdsAsciiLetter(lowered) || closure.contains(c);
        EXPECT_EQ(foldsIntoAscii(static_cast<char32_t>(c)), expected) << std::hex << c;
        folding += expected ? 1 : 0;
    }
    // Without this the loop would also pass if both sides answered false for every code point.
    EXPECT_GT(folding, 0);
    EXPECT_FALSE(foldsIntoAscii(U'K')) << "ASCII itself is not beyond it";
    EXPECT_TRUE(holdsFoldingIntoAscii("stra\u00DFe"));
    // The ASCII letters of "world" don't count: only a character beyond ASCII that folds into it
    // makes the answer true.
    EXPECT_FALSE(holdsFoldingIntoAscii("\u043F\u0440\u0438\u0432\u0435\u0442 world"));
    EXPECT_TRUE(holdsDecimalDigit("\u0663"));          // Arabic-Indic three
    EXPECT_FALSE(holdsDecimalDigit("\u00BD \u2167"));  // one half and Roman eight are no Nd
}

TEST(Trim, RemovesWholeCharactersOfTheSet) {
    struct Case {
        std::string text;
        TrimSet set;
        std::string expected;
    };
    // Trimming works on whole clusters at both ends and leaves the middle alone. In " \xCC\x81
    // Body" the accent belongs to the space before it and goes with it, where trimming by code
    // point would stop at the accent. "Title\r" keeps its \r because the horizontal set holds no
    // line breaks.
    const Case cases[] = {
        {"  hi there \n", TrimSet::whitespaceAndNewlines, "hi there"},
        {"\n\r\n  ", TrimSet::whitespaceAndNewlines, ""},
        {" \t Title\r", TrimSet::horizontalWhitespace, "Title\r"},
        {"\xE2\x80\x83word\xC2\xA0", TrimSet::horizontalWhitespace, "word"},
        {" \xCC\x81 Body", TrimSet::whitespaceAndNewlines, "Body"},
        {"a\n\nb", TrimSet::whitespaceAndNewlines, "a\n\nb"},
        {"", TrimSet::horizontalWhitespace, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmed(c.text, c.set), c.expected);
    }
}

std::string repeated(std::string_view piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

TEST(MarksCapped, KeepTheFirstMarksOfEachClusterUpToTheCap) {
    // The table only works for a cap from 20 to 40. Below 20 the unsigned cap - 20 would wrap
    // round to a huge count, and above 40 the cases with 40 marks would expect more marks than
    // their input holds.
    constexpr std::size_t cap = maxMarksPerCluster;
    const std::string acute = "\u0301";
    const std::string dotBelow = "\u0323";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The count runs through a whole cluster and starts again with the next. A joiner doesn't
    // reset it: after cap + 2 accents, U+200D stays but the two accents behind it are dropped, and
    // U+200C stays as well. With 20 accents followed by 20 enclosing circles, only cap - 20
    // circles are left. Ill-formed bytes are replaced first, so the accents after \xFF belong to
    // the replacement character and are capped there.
    const Case cases[] = {
        {"plain text", "Plain words, caf\u00E9 and na\u0308ive.",
         "Plain words, caf\u00E9 and na\u0308ive."},
        {"empty", "", ""},
        {"a cluster at the cap", "a" + repeated(acute, cap) + "b",
         "a" + repeated(acute, cap) + "b"},
        {"one mark over the cap", "a" + repeated(acute, cap + 1) + "b",
         "a" + repeated(acute, cap) + "b"},
        {"ten thousand marks", "x a" + repeated(acute, 10'000) + " y",
         "x a" + repeated(acute, cap) + " y"},
        {"several clusters, each capped",
         "a" + repeated(acute, 40) + "e" + repeated(dotBelow, cap + 5) + "o" + repeated(acute, 3),
         "a" + repeated(acute, cap) + "e" + repeated(dotBelow, cap) + "o" + repeated(acute, 3)},
        {"marks of every category count together",
         "a" + repeated(acute, 20) + repeated("\u20DD", 20),  // Mn, then Me
         "a" + repeated(acute, 20) + repeated("\u20DD", cap - 20)},
        {"spacing marks", "\u0915" + repeated("\u093E", 40), "\u0915" + repeated("\u093E", cap)},
        {"marks of class 0", "\u0F40" + repeated("\u0F90", 40), "\u0F40" + repeated("\u0F90", cap)},
        {"marks after a space", "a " + repeated(acute, 40) + "b",
         "a " + repeated(acute, cap) + "b"},
        {"marks after a tab, a cluster of their own", "\t" + repeated(acute, 40),
         "\t" + repeated(acute, cap)},
        {"marks at the start", repeated(acute, 40) + "a", repeated(acute, cap) + "a"},
        {"what is not a mark stays",
         "a" + repeated(acute, cap + 2) + "\u200D" + repeated(acute, 2) + "\u200C",
         "a" + repeated(acute, cap) + "\u200D\u200C"},
        {"emoji sequences",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F3F3\uFE0F\u200D"
         "\U0001F308 1\uFE0F\u20E3 \U0001F44D\U0001F3FD \U0001F1EB\U0001F1F7",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F3F3\uFE0F\u200D"
         "\U0001F308 1\uFE0F\u20E3 \U0001F44D\U0001F3FD \U0001F1EB\U0001F1F7"},
        {"Hangul", "\uD55C\uAD6D\uC5B4 \u1100\u1161\u11A8 \u1112\u1175\u11AB\u11AB",
         "\uD55C\uAD6D\uC5B4 \u1100\u1161\u11A8 \u1112\u1175\u11AB\u11AB"},
        {"Indic conjuncts and vowel signs",
         "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0938\u094D\u0924\u094D\u0930\u0940"
         " \u0915\u0941\u0901\u0951",
         "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F \u0938\u094D\u0924\u094D\u0930\u0940"
         " \u0915\u0941\u0901\u0951"},
        {"a Tibetan mantra stack",
         "\u0F67\u0F90\u0FB5\u0FA8\u0FB3\u0FBA\u0FBC\u0FBB\u0F71\u0F74\u0F83",
         "\u0F67\u0F90\u0FB5\u0FA8\u0FB3\u0FBA\u0FBC\u0FBB\u0F71\u0F74\u0F83"},
        {"pointed and cantillated Hebrew", "\u05E9\u05BC\u05C1\u05B8\u05BD\u05A3\u05D4",
         "\u05E9\u05BC\u05C1\u05B8\u05BD\u05A3\u05D4"},
        {"decomposed Vietnamese", "Tie\u0302\u0301ng Vie\u0302\u0323t",
         "Tie\u0302\u0301ng Vie\u0302\u0323t"},
        {"ill-formed bytes", "a\xFF" + repeated(acute, 40) + "\xC3",
         "a\xEF\xBF\xBD" + repeated(acute, cap) + "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string capped = withMarksCapped(c.text);
        EXPECT_EQ(capped, c.expected);
        // Capping may shorten a cluster but must not remove, split or join one. The input is
        // counted in its repaired form, because that is the text the cap works on.
        EXPECT_EQ(clusterCount(capped), clusterCount(ValidUtf8(c.text).view()));
    }
}

TEST(CaseMapping, UsesFullRootLocaleMappings) {
    EXPECT_EQ(toUpperRoot("Title case"), "TITLE CASE");
    // The mapping may lengthen a text: six letters become seven here. The literal is split because
    // the e after \x9F would be read as part of the escape.
    EXPECT_EQ(toUpperRoot("stra\xC3\x9F"
                          "e"),
              "STRASSE");              // ß upper-cases to SS
    EXPECT_EQ(toUpperRoot("i"), "I");  // no Turkish dotted I
    EXPECT_EQ(toLowerRoot("BUTTER"), "butter");
    EXPECT_EQ(toLowerRoot("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(toUpperRoot("2024 * * *"), "2024 * * *");
}

TEST(RegexTest, HasIcuSemantics) {
    const Regex endsWithPunctuation("[.!?]$");
    EXPECT_TRUE(endsWithPunctuation.search("Done."));
    EXPECT_TRUE(endsWithPunctuation.search("Done.\r"));  // $ matches before a final terminator
    EXPECT_TRUE(endsWithPunctuation.search("Done.\n"));
    // Only one terminator at the end is looked past, so here the character before $ is the first
    // \n and not the full stop.
    EXPECT_FALSE(endsWithPunctuation.search("Done.\n\n"));
    EXPECT_FALSE(endsWithPunctuation.search("Done"));

    const Regex connective("\\b(because|however)\\b", Regex::Options::caseInsensitive);
    EXPECT_TRUE(connective.search("HOWEVER it rose"));
    // There is no word boundary between the e and the z, so the closing \b can't match.
    EXPECT_FALSE(connective.search("becausez"));

    const Regex separator("\\n\\s*\\n+");
    // The é takes two bytes, so the first \n is at byte 5, the space at 6, the other two at 7 and
    // 8, and b at 9. The \s* first runs over all of them and then gives one \n back for \n+, which
    // makes a single match from 5 up to 9. Counted in characters it would be 4 to 8.
    const std::string text = "caf\xC3\xA9\n \n\nb";
    const auto matches = separator.matches(text);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0], (std::pair<std::size_t, std::size_t>{5, 9}));  // byte offsets

    // A pattern that doesn't compile still gives an object. valid() reports it, and a search then
    // finds nothing, even in a text equal to the pattern.
    const Regex broken("(unclosed");
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(broken.search("(unclosed"));
}

}  // namespace
}  // namespace quillmark
