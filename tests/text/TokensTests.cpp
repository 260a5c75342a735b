#include <gtest/gtest.h>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

#include "tests/support/TokenStrings.hpp"

namespace quillmark {
namespace {

using Tokens = std::vector<std::string>;

TEST(Tokenize, CutsAtWhitespaceAndSplitsSafePunctuation) {
    struct Case {
        std::string text;
        Tokens expected;
    };
    const Case cases[] = {
        {"", {}},
        {" \n\t ", {}},
        {"Hello, world.", {"Hello", ",", "world", "."}},
        {"end.", {"end", "."}},
        {"U.S. (see below).", {"U.S.", "(see", "below)."}},
        {"don\xE2\x80\x99t.", {"don\xE2\x80\x99t."}},  // typographic apostrophe stays whole
        {"don't.", {"don't", "."}},                    // straight apostrophe splits
        {"x_1-y;", {"x_1-y", ";"}},
        {"yes\xE2\x80\x94no,", {"yes\xE2\x80\x94", "no,"}},  // dash rule on the whole piece
        {"well-known.", {"well-", "known", "."}},
        {"?", {"?"}},
        {"Really?!", {"Really?!"}},
        {"a\r\nb\xC2\xA0"
         "c\xE2\x80\x83"
         "d\xE3\x80\x80"
         "e",
         {"a", "b", "c", "d", "e"}},
        {"caf\xC3\xA9.", {"caf\xC3\xA9", "."}},
        {"cafe\xCC\x81.", {"cafe\xCC\x81", "."}},  // letter with a combining mark
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D,", {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", ","}},  // Hebrew
        {"\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82",
         {"\xE4\xB8\xAD\xE6\x96\x87", "\xE3\x80\x82"}},  // «中文。»: ideographic full stop
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9.",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9."}},
        {"* * *", {"*", "*", "*"}},
        {"a.\xCC\x81", {"a.\xCC\x81"}},  // "." with a mark is not punctuation
        {"bad\xFF"
         "byte",
         {"bad\xEF\xBF\xBD"
          "byte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokenStrings(tokenize(c.text)), c.expected);
    }
}

TEST(Tokenize, CutsScriptsWrittenWithoutSpacesIntoWords) {
    struct Case {
        const char* name;
        std::string text;
        Tokens expected;
    };
    const Case cases[] = {
        // Brackets and the full stop join the word; step 2 keeps «「你好。」» whole.
        {"corner brackets", "「你好。」", {"「你好。」"}},
        {"full stop between words", "你好。世界", {"你好", "。", "世界"}},
        {"Chinese with 。 and ，",
         "我们今天去公园散步，天气很好。",
         {"我们", "今天", "去", "公园", "散步", "，", "天气", "很好", "。"}},
        {"full-width question mark", "你好吗？我很好。", {"你好", "吗", "？", "我", "很好", "。"}},
        {"kana and kanji",
         "私は東京で日本語を勉強しています。",
         {"私", "は", "東京", "で", "日本語", "を", "勉強", "し", "てい", "ます", "。"}},
        {"ideographic comma",
         "すし、てんぷら、そば。",
         {"すし", "、", "てんぷら", "、", "そば", "。"}},
        {"Thai", "ภาษาไทยไม่มีช่องว่างระหว่างคำ", {"ภาษา", "ไทย", "ไม่มี", "ช่อง", "ว่าง", "ระหว่าง", "คำ"}},
        {"Latin inside Chinese", "我用Python写程序。", {"我", "用", "Python", "写", "程序", "。"}},
        {"full-width parentheses", "（注意）你好", {"（注意）", "你好"}},
        // Punctuation with no neighbour on its side stays a segment of its own.
        {"opening bracket at the end", "你好「", {"你好", "「"}},
        {"closing bracket at the start", "」你好", {"」", "你好"}},
        {"spaced pieces cut on their own", "中文 text 中文", {"中文", "text", "中文"}},
        // Hebrew and Arabic are spaced: only the new marks split off.
        {"Hebrew", "שלום עולם, מה שלומך؟", {"שלום", "עולם", ",", "מה", "שלומך", "؟"}},
        {"Arabic",
         "هل أنت بخير؟ نعم، شكرا؛ جدا.",
         {"هل", "أنت", "بخير", "؟", "نعم", "،", "شكرا", "؛", "جدا", "."}},
        {"Korean is spaced and unchanged",
         "안녕하세요 세계. 반갑습니다",
         {"안녕하세요", "세계", ".", "반갑습니다"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenStrings(tokenize(c.text)), c.expected);
        // Tokens cut inside a piece start where they stand in the text.
        const TokenList tokens = tokenize(c.text);
        ASSERT_EQ(tokens.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.text.substr(tokens.startOf(i), c.expected[i].size()), c.expected[i]);
        }
    }
}

TEST(CharacterSets, HoldTheMarksOfTheScriptsWrittenWithoutSpacesAndOfArabic) {
    for (const char32_t c : {U'。', U'！', U'？', U'．', U'؟'}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_TRUE(inSentencePunctuation(c));
        EXPECT_TRUE(isSentenceTerminator(c));
        EXPECT_FALSE(isClauseMark(c));
        EXPECT_TRUE(isSpacelessScriptMark(c));
    }
    for (const char32_t c : {U'、', U'，', U'；', U'：', U'،', U'؛'}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_TRUE(inSentencePunctuation(c));
        EXPECT_TRUE(isClauseMark(c));
        EXPECT_FALSE(isSentenceTerminator(c));
        EXPECT_TRUE(isSpacelessScriptMark(c));
    }
    for (const char32_t c : {U'」', U'』', U'）', U'】', U'》', U'〉'}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_TRUE(inClosingMarks(c));
        EXPECT_FALSE(inSentencePunctuation(c));
        EXPECT_TRUE(isSpacelessScriptMark(c));
    }
    for (const char32_t c : {U'.', U',', U')', U'「', U'〈', U'•'}) {
        EXPECT_FALSE(isSpacelessScriptMark(c)) << static_cast<std::uint32_t>(c);
    }
    EXPECT_EQ(terminalMark("很好。」』"), U'。');
    EXPECT_EQ(terminalMark("（注意）"), std::nullopt);
    EXPECT_EQ(lonePunctuationMark("，"), U'，');
    EXPECT_EQ(lonePunctuationMark("؟"), U'؟');
    EXPECT_EQ(lonePunctuationMark("，，"), std::nullopt);
    EXPECT_EQ(lonePunctuationMark("。\xCC\x81"), std::nullopt);  // with a mark, another character
    EXPECT_FALSE(isWordToken("。"));
}

TEST(CountWords, CountsTheWordTokensOfTheTokenizer) {
    const std::string texts[] = {
        "",
        "one two three",
        "Hello , world \xE2\x80\x94 again * * *",
        "我们今天去公园散步，天气很好。",
        "私は東京で日本語を勉強しています。",
        "ภาษาไทยไม่มีช่องว่างระหว่างคำ",
        "مرحبا، كيف حالك؟",
        "bad\xFF\xFE bytes",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::int64_t words = 0;
        for (const std::string_view token : tokenize(text)) {
            words += isWordToken(token) ? 1 : 0;
        }
        EXPECT_EQ(countWords(text), words);
    }
    // A Chinese sentence of seven words has more than the three that open a reading.
    EXPECT_EQ(countWords("我们今天去公园散步，天气很好。"), 7);
}

TEST(CountWords, StopsAtTheLimitAndIsExactBelowIt) {
    struct Case {
        std::string text;
        std::int64_t atMost;
        std::int64_t words;
    };
    const Case cases[] = {
        {"one two three four five", 3, 3},
        {"one two", 3, 2},
        {"one , two", 3, 2},  // lone punctuation still counts for nothing
        {"", 3, 0},
        {"one two three", 0, 0},
        {"well-known-thing-here and more", 2, 2},  // a piece of several words is cut off
        {"我们今天去公园散步", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countWords(c.text, c.atMost), c.words);
        EXPECT_EQ(countWords(c.text, c.atMost), std::min(countWords(c.text), c.atMost));
    }
}

TEST(SplitAtDashes, CutsAfterInnerDashesBetweenLetters) {
    struct Case {
        std::string piece;
        Tokens expected;
    };
    const Case cases[] = {
        {"well-known", {"well-", "known"}},  // 10 characters
        {"e-mail", {"e-mail"}},              // 6 characters
        {"long-words", {"long-", "words"}},
        {"ninechar-", {"ninechar-"}},  // 9 characters, hyphen only
        {"state-of-the-art", {"state-", "of-", "the-", "art"}},
        {"yes\xE2\x80\x94no", {"yes\xE2\x80\x94", "no"}},
        {"a\xE2\x80\x93"
         "b",
         {"a\xE2\x80\x93", "b"}},
        {"1990\xE2\x80\x93"
         "2000",
         {"1990\xE2\x80\x93"
          "2000"}},
        {"\xE2\x80\x94"
         "dash\xE2\x80\x94",
         {"\xE2\x80\x94"
          "dash\xE2\x80\x94"}},
        {"x--------y", {"x--------y"}},  // no letter on both sides of any hyphen
        {"\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9-x", {"\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9-x"}},  // 9
        {"\xC3\xA9t\xC3\xA9s-\xC3\xA9t\xC3\xA9-x",
         {"\xC3\xA9t\xC3\xA9s-", "\xC3\xA9t\xC3\xA9-", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(splitAtDashes(c.piece), c.expected);
    }
}

TEST(TerminalMark, LooksThroughClosingMarks) {
    struct Case {
        std::string token;
        std::optional<char32_t> expected;
    };
    const Case cases[] = {
        {"end.\xE2\x80\x9D", U'.'},
        {"(see).", U'.'},
        {"wait...", U'.'},
        {"ok)", std::nullopt},
        {"so\xE2\x80\x94", U'\u2014'},
        {"why?\")]}'", U'?'},
        {")\"", std::nullopt},
        {"", std::nullopt},
        {"list:", U':'},
        {"a-", std::nullopt},  // hyphen is not a dash
        {"end.\xCC\x81", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(terminalMark(c.token), c.expected);
    }
}

/// `terminalMark` as the cluster walk defines it: whole characters from the end, closing marks
/// looked through, the first character that is no closing mark deciding.
std::optional<char32_t> terminalMarkByClusters(std::string_view text) {
    const ValidUtf8 valid(text);
    ReverseClusterIterator it(valid.view());
    Cluster c;
    const auto single = [&](auto&& in) { return in(c.first) && clusterIs(c, c.first); };
    while (it.previous(c)) {
        if (single(inClosingMarks)) {
            continue;
        }
        if (single(inSentencePunctuation) || single(inDashes)) {
            return c.first;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

TEST(TerminalMark, ReadsByCodePointsAsTheClusterWalkReadsByCharacters) {
    const std::string texts[] = {
        "end.",
        "\u0600.",  // an Arabic number sign is prepended to the mark after it
        "x\u0600)",
        "x\u0600.)",
        "\u0915\u094D.",  // a virama before the mark
        ".\u0301",        // a mark carrying a combining accent
        "\u201D\u0301",   // a closing mark carrying one
        "a\u200D.",       // a zero-width joiner before the mark
        "\U0001F1E6.",    // a regional indicator before it
        "\uAC00.",        // a Hangul syllable
        "\r\n",           // CR LF is one character
        ".\r",
        "\xFF.",                 // ill-formed bytes before the mark
        ".\xE2\x80",             // a truncated sequence at the end
        "\xE2\x80\xE2\x80\x94",  // a truncated sequence before an em dash
        "\xF0\x80\x80\x94",
        "\u043F\u0440\u0438\u0432\u0435\u0442!\u00BB\u201D",
        "\u6211\u4EEC\u3002\u300D",
        "\u05E9\u05DC\u05D5\u05DD?",
        "\u0645\u0631\u062D\u0628\u0627\u061F",
        "\U0001F600.",
        "\U0001F600\u200D.",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(terminalMark(text), terminalMarkByClusters(text));
    }
    EXPECT_EQ(terminalMark("x\u0600."), std::nullopt) << "the mark is part of a character";
}

TEST(IsWordToken, ExcludesLonePunctuationAndDividers) {
    struct Case {
        std::string token;
        bool expected;
    };
    const Case cases[] = {
        {"word", true},      {".", false},   {",", false},
        {"...", true},       {"-", false},   {"\xE2\x80\xA2", false},
        {"*", false},        {"*-*", false}, {"\xE2\x80\x94\xE2\x80\x94", false},
        {"\xC2\xB7", false}, {"-x", true},   {"(", true},
        {"5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(isWordToken(c.token), c.expected);
    }
}

TEST(TokenList, HoldsEachTokenAsItsPlaceInTheText) {
    const std::string text = "  Hello, well-known  world.\n\n\t\xCC\x81x";
    const TokenList tokens = tokenize(text);
    ASSERT_EQ(tokenStrings(tokens),
              (Tokens{"Hello", ",", "well-", "known", "world", ".", "\xCC\x81x"}));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(text.substr(tokens.startOf(i), tokens[i].size()), tokens[i]);
    }
    // The first token starting at or after an offset: inside a token, on one, past the last.
    EXPECT_EQ(tokens.firstStartingAt(0), 0U);
    EXPECT_EQ(tokens.firstStartingAt(2), 0U);
    EXPECT_EQ(tokens.firstStartingAt(3), 1U);
    EXPECT_EQ(tokens.firstStartingAt(text.size()), tokens.size());

    // A mark that also sits inside an earlier space character starts at its real place.
    const TokenList tricky = tokenize("a \xCC\x81\n\xCC\x81");
    ASSERT_EQ(tokenStrings(tricky), (Tokens{"a", "\xCC\x81"}));
    EXPECT_EQ(tricky.startOf(1), 5U);
}

TEST(TokenList, KeepsTheRepairedTextAndSurvivesAMove) {
    TokenList tokens = tokenize("ab\xFF c.");
    EXPECT_EQ(tokens.text(), "ab\xEF\xBF\xBD c.");
    // A short text lives inside its string, which moves with the list: the tokens follow it.
    const TokenList moved = std::move(tokens);
    EXPECT_EQ(tokenStrings(moved), (Tokens{"ab\xEF\xBF\xBD", "c", "."}));
    EXPECT_EQ(moved.back(), ".");
}

}  // namespace
}  // namespace quillmark
