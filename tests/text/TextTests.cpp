#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <random>

#include "text/Text.hpp"

namespace quillmark {
namespace {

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
        EXPECT_EQ(isValidUtf8(c.input), c.input == c.expected);
        EXPECT_EQ(ValidUtf8(c.input).view(), c.expected);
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
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> bi(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    bi->setText(ut, status);
    std::vector<std::size_t> out;
    for (int32_t p = bi->next(); p != icu::BreakIterator::DONE; p = bi->next()) {
        out.push_back(static_cast<std::size_t>(p));
    }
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
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int j = length(rng); j > 0; --j) {
            text += pieces[pick(rng)];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        std::vector<std::size_t> forward;
        for (const Cluster& c : clusters(text)) {
            forward.push_back(c.end);
        }
        ASSERT_EQ(forward, icuBoundaries(text));
        std::vector<std::size_t> backward;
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
    EXPECT_FALSE(isHorizontalWhitespace(U'\r'));
    EXPECT_FALSE(isHorizontalWhitespace(U'\u2029'));
    EXPECT_TRUE(isLetter(U'\u00E9'));
    EXPECT_TRUE(isLetter(U'\u05D0'));  // Hebrew alef
    EXPECT_TRUE(isLetter(U'\u4E2D'));
    EXPECT_FALSE(isLetter(U'5'));
    EXPECT_TRUE(hasNumericValue(U'7'));
    EXPECT_TRUE(hasNumericValue(U'\u0663'));  // Arabic-Indic three
    EXPECT_TRUE(hasNumericValue(U'\u00BD'));  // one half
    EXPECT_FALSE(hasNumericValue(U'x'));
}

TEST(Trim, RemovesWholeCharactersOfTheSet) {
    struct Case {
        std::string text;
        TrimSet set;
        std::string expected;
    };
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

TEST(CaseMapping, UsesFullRootLocaleMappings) {
    EXPECT_EQ(toUpperRoot("Title case"), "TITLE CASE");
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
    EXPECT_FALSE(endsWithPunctuation.search("Done.\n\n"));
    EXPECT_FALSE(endsWithPunctuation.search("Done"));

    const Regex connective("\\b(because|however)\\b", Regex::Options::caseInsensitive);
    EXPECT_TRUE(connective.search("HOWEVER it rose"));
    EXPECT_FALSE(connective.search("becausez"));

    const Regex separator("\\n\\s*\\n+");
    const std::string text = "caf\xC3\xA9\n \n\nb";
    const auto matches = separator.matches(text);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0], (std::pair<std::size_t, std::size_t>{5, 9}));  // byte offsets

    const Regex broken("(unclosed");
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(broken.search("(unclosed"));
}

}  // namespace
}  // namespace quillmark
