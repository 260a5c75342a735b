/*
 * Checks how text becomes frames of at most a given number of words: where a frame ends, how its
 * words are joined, which character takes the focus, and which flags and token ranges it carries.
 * Most tests send their text through framesOf, which tokenizes it, finds the paragraph ends and
 * builds the frames; many then compare the texts alone. A test that needs its own paragraph ends
 * calls buildFrames directly. PrintTo stands outside the unnamed namespace because GoogleTest
 * finds it by argument-dependent lookup in the namespace of Frame.
 */
#include <gtest/gtest.h>

#include "pauses/Blocks.hpp"
#include "text/Frames.hpp"
#include "text/Tokens.hpp"

namespace quillmark {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
void PrintTo(const Frame& f, std::ostream* os) {
    *os << "{" << f.index << " \"" << f.text << "\" orp " << f.orpIndex << " tokens "
        << f.firstToken << ".." << f.lastToken << " words " << f.wordsInFrame << " flags "
        << f.endsSentence << f.endsClause << f.endsParagraph << "}";
}

namespace {

/// The frames a reading builds: paragraph ends without the end of the text itself.
std::vector<Frame> framesOf(const std::string& text, std::int64_t chunkSize) {
    // The paragraph ends and the token count must be read before the list is moved into
    // buildFrames below; afterwards its contents can't be relied on.
    TokenList tokens = tokenize(text);
    auto ends = paragraphEndIndices(tokens);
    if (!tokens.empty()) {
        // The index of the last token is size() - 1, so this takes out the end that only the end
        // of the text causes. Ends further up stay and still cut frames.
        std::erase(ends, static_cast<std::int64_t>(tokens.size()) - 1);
    }
    const FrameList frames = buildFrames(std::move(tokens), chunkSize, ends);
    return {frames.begin(), frames.end()};
}

// Drops flags, token ranges and focus, so a test comparing only these texts doesn't notice a
// change in them.
std::vector<std::string> textsOf(const std::vector<Frame>& frames) {
    std::vector<std::string> out;
    out.reserve(frames.size());
    for (const Frame& f : frames) {
        out.push_back(f.text);
    }
    return out;
}

TEST(OrpIndex, FollowsTheLengthTable) {
    struct Case {
        std::string text;
        std::int64_t expected;
    };
    // Length is counted in characters as a reader sees them: 4 and 6 give 1, 7 and 9 give 2, and
    // from 10 up the values follow the factor 0.33, as 24 × 0.33 = 7.92 gives 7 and 40 × 0.33 =
    // 13.2 gives 13. The last text is seven characters in 14 code points and 21 bytes, and still
    // gives 2. Its literal is split because \x81e would be read as one escape.
    const Case cases[] = {
        {"", 0},
        {"a", 0},
        {"abc", 0},
        {"abcd", 1},
        {"Hello,", 1},
        {"reading", 2},
        {"abcdefghi", 2},
        {"abcdefghij", 3},
        // ⌊12 × 0.33⌋ = 3 is the space after «How»: the focus moves on to «a».
        {"How are you?", 4},
        {"ab cdefghij", 3},
        {"n\xC3\xA9 cdef", 3},  // the same beyond ASCII
        {"ab cd", 1},           // the rule's own position is no space: kept
        {"a bc", 2},            // n = 4 gives 1, a space
        {std::string(24, 'x'), 7},
        {std::string(40, 'x'), 13},
        {"caf\xC3\xA9s", 1},  // five characters, six bytes
        {"e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81"
         "e\xCC\x81",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orpIndex(c.text), c.expected);
    }
}

// The chunk size is only an upper limit. With 100, "A b c. D e\n\nF g" still gives three frames,
// cut once by the full stop and once by the blank line. Tokens without a word never make a frame
// of their own: they join a neighbouring word or are dropped, so a text of dividers gives no
// frames at all.
TEST(BuildFrames, ChunksStopAtSentenceAndParagraphEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"chunks of three", "Hello, world. How are you?", 3, {"Hello, world.", "How are you?"}},
        {"one word each",
         "Hello, world. How are you?",
         1,
         {"Hello,", "world.", "How", "are", "you?"}},
        {"leading punctuation dropped", ", and then", 1, {"and", "then"}},
        {"bullets dropped",
         "\xE2\x80\xA2 One item\n\xE2\x80\xA2 Two items",
         1,
         {"One", "item", "Two", "items"}},
        {"dash split", "yes\xE2\x80\x94no, maybe", 1, {"yes\xE2\x80\x94", "no,", "maybe"}},
        {"spaced dash never alone", "one \xE2\x80\x94 two", 1, {"one", "two"}},
        {"dividers only", "* * *", 1, {}},
        {"dashes only", "\xE2\x80\x94 \xE2\x80\x94", 2, {}},
        {"paragraph end cuts a chunk",
         "One two\n\nthree four five six",
         3,
         {"One two", "three four five", "six"}},
        {"huge chunk", "A b c. D e\n\nF g", 100, {"A b c.", "D e", "F g"}},
        {"abbreviation ends a sentence", "The U.S. army", 3, {"The U.S.", "army"}},
        {"attached punctuation never left behind", "a , b", 1, {"a,", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(framesOf(c.text, c.chunkSize)), c.expected);
    }
}

// Each expected text shows both where a frame breaks and how its words are joined, so a case can
// fail for either reason. A comma doesn't close a frame, as 公园散步，天气 runs on past one, while 。
// closes 你好。 with room left in the chunk. In the Arabic case ، and ؛ likewise leave three words
// together.
TEST(BuildFrames, JoinWordsOfTheScriptsWrittenWithoutSpacesWithoutASpace) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Chinese with ， and 。",
         "我们今天去公园散步，天气很好。",
         3,
         {"我们今天去", "公园散步，天气", "很好。"}},
        {"the full stop ends a frame", "你好。世界", 3, {"你好。", "世界"}},
        {"kana and kanji",
         "私は東京で日本語を勉強しています。",
         3,
         {"私は東京", "で日本語を", "勉強してい", "ます。"}},
        {"Thai", "ภาษาไทยไม่มีช่องว่างระหว่างคำ", 2, {"ภาษาไทย", "ไม่มีช่อง", "ว่างระหว่าง", "คำ"}},
        // A Latin word takes spaces on both sides, whatever stands beside it.
        {"Latin inside Chinese", "我用Python写程序。", 3, {"我用 Python", "写程序。"}},
        {"after a closing bracket", "（注意）你好", 2, {"（注意）你好"}},
        {"opening bracket is no Han", "你好，「世界」", 2, {"你好， 「世界」"}},
        {"Hebrew keeps its spaces", "שלום עולם, מה שלומך؟", 3, {"שלום עולם, מה", "שלומך؟"}},
        {"Arabic keeps its spaces",
         "هل أنت بخير؟ نعم، شكرا؛ جدا.",
         3,
         {"هل أنت بخير؟", "نعم، شكرا؛ جدا."}},
        {"Korean keeps its spaces",
         "안녕하세요 세계. 반갑습니다",
         3,
         {"안녕하세요 세계.", "반갑습니다"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(framesOf(c.text, c.chunkSize)), c.expected);
    }

    // The new marks set the end flags as their Latin forms do.
    const auto chinese = framesOf("你好吗？他说，好。", 1);
    // Fatal, because the checks below index up to chinese[4] and would read past the end if the
    // text split into fewer frames. A chunk of one word puts each mark on a frame of its own, so
    // the flags can be told apart.
    ASSERT_EQ(textsOf(chinese), (std::vector<std::string>{"你好", "吗？", "他", "说，", "好。"}));
    EXPECT_TRUE(chinese[1].endsSentence);
    EXPECT_TRUE(chinese[3].endsClause);
    EXPECT_TRUE(chinese[4].endsSentence);
    const auto arabic = framesOf("مرحبا، كيف حالك؟", 1);
    ASSERT_EQ(textsOf(arabic), (std::vector<std::string>{"مرحبا،", "كيف", "حالك؟"}));
    EXPECT_TRUE(arabic[0].endsClause);
    EXPECT_TRUE(arabic[2].endsSentence);
}

// The answer depends on where the two texts meet, not on the whole of either: حالك؟ joins 你
// through its final mark, though its letters are Arabic. The order matters too, as a closing
// bracket at the end of the frame joins but an opening bracket at the start of the word doesn't.
// With an empty frame text the answer is false.
TEST(JoinsWithoutSpace, WhenAScriptWrittenWithoutSpacesMeetsItself) {
    struct Case {
        const char* frameText;
        const char* word;
        bool joins;
    };
    const Case cases[] = {
        {"你好", "世界", true},
        {"你好。", "世界", true},    // after one of those scripts' marks
        {"（注意）", "你好", true},  // after a full-width closing bracket
        {"ภาษา", "ไทย", true},       // Thai
        {"東京", "で", true},        // kanji, then kana
        {"حالك؟", "你", true},       // the Arabic question mark is one of the marks
        {"我用", "Python", false},   // a Latin word takes its space
        {"Python", "写", false},
        {"你好，", "「世界」", false},  // the word begins with a bracket
        {"안녕", "세계", false},        // Korean is spaced
        {"", "你好", false},
    };
    for (const Case& c : cases) {
        // One operand has to be a std::string, since two character pointers can't be added.
        SCOPED_TRACE(std::string(c.frameText) + " + " + c.word);
        EXPECT_EQ(joinsWithoutSpace(c.frameText, c.word), c.joins);
    }
}

// The article is plain ASCII, so a character position is also a byte position and f.text can be
// indexed with orpIndex directly. That would not hold for a text with accents.
TEST(BuildFrames, TheFocusIsNeverASpace) {
    const std::string article =
        "The river ran high that spring, and the meadows, where snow had lain for months, "
        "turned to marsh. Nobody in the village could remember a year like it; the old men "
        "said so, and the young ones believed them. By May the road to the market was gone.";
    for (std::int64_t chunk = 1; chunk <= 3; ++chunk) {
        SCOPED_TRACE(chunk);
        for (const Frame& f : framesOf(article, chunk)) {
            SCOPED_TRACE(f.text);
            // Fatal, so that the next line never indexes past the end of the text.
            ASSERT_LT(static_cast<std::size_t>(f.orpIndex), f.text.size());
            EXPECT_NE(f.text[static_cast<std::size_t>(f.orpIndex)], ' ');
            // Either the length rule's own position or, past a space, the one after it.
            const std::int64_t rule = orpIndex(std::string(f.text.size(), 'x'));
            // A run of x of the same length has no space to step over and so gives the bare length
            // rule. With two words a frame, "to marsh." has nine characters and the rule gives 2,
            // which is the space, so the focus must be 3, the m.
            EXPECT_EQ(f.orpIndex, f.text[static_cast<std::size_t>(rule)] == ' ' ? rule + 1 : rule);
        }
    }
}

TEST(BuildFrames, FlagsAndTokenRanges) {
    const auto frames = framesOf("Hello, world. How are you?", 1);
    ASSERT_EQ(frames.size(), 5u);
    // Punctuation marks are tokens of their own: Hello is 0, the comma 1, world 2, the full stop
    // 3, How 4, are 5, you 6 and the question mark 7. So "Hello," covers 0 to 1 and "you?" covers
    // 6 to 7, each with one word. The values stand in the order in which PrintTo writes them.
    const Frame hello{0, "Hello,", 1, 0, 1, 1, false, true, false};
    const Frame world{1, "world.", 1, 2, 3, 1, true, false, false};
    const Frame you{4, "you?", 1, 6, 7, 1, true, false, false};
    EXPECT_EQ(frames[0], hello);
    EXPECT_EQ(frames[1], world);
    EXPECT_EQ(frames[4], you);

    const auto bullets = framesOf("\xE2\x80\xA2 One item\n\xE2\x80\xA2 Two items", 1);
    // Token 0 is the dropped bullet. A first frame therefore need not begin at token 0.
    EXPECT_EQ(bullets[0].firstToken, 1);

    // Closing marks are looked through; a bracket alone is no sentence end.
    struct Case {
        std::string text;
        bool endsSentence;
    };
    const Case ends[] = {
        {"word)", false}, {"word.)", true}, {"word.\xE2\x80\x9D", true}, {"(see below).", true}};
    for (const Case& c : ends) {
        SCOPED_TRACE(c.text);
        // back() needs at least one frame, which holds because each of these texts has a word.
        EXPECT_EQ(framesOf(c.text, 5).back().endsSentence, c.endsSentence);
    }
}

TEST(BuildFrames, ParagraphEndFlagButNotAtTheEndOfTheText) {
    const auto frames = framesOf("It was the end.\n\nNext part here.", 3);
    // "end." closes its frame after one word of three. It gets both flags, the sentence flag from
    // its full stop and the paragraph flag from the blank line after it.
    ASSERT_EQ(textsOf(frames), (std::vector<std::string>{"It was the", "end.", "Next part here."}));
    EXPECT_TRUE(frames[1].endsSentence);
    EXPECT_TRUE(frames[1].endsParagraph);
    EXPECT_FALSE(frames[2].endsParagraph);
}

TEST(BuildFrames, TrailingDroppedTokensBelongToTheLastFrame) {
    const auto tokens = tokenize("last word \xE2\x80\xA2 *");
    // Calls buildFrames directly because framesOf would erase index 3, the last token. The tokens
    // are last 0, word 1, the bullet 2 and the asterisk 3, so the paragraph end lies on a token
    // that is in no frame's text.
    const auto frames = buildFrames(tokens, 5, {3});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].lastToken, 3);
    EXPECT_TRUE(frames[0].endsParagraph);  // the end looks through the dropped tokens
}

TEST(BuildFrames, InvariantsHoldOnMixedText) {
    const std::string text =
        "# Title\n\nFirst, a sentence\xE2\x80\x94with a dash. \xE2\x80\xA2 item one\n"
        "- item two, three.\n\n\xE4\xB8\xAD\xE6\x96\x87 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D! "
        "\"Quoted.\" (Aside) end";
    for (std::int64_t chunk = 1; chunk <= 3; ++chunk) {
        SCOPED_TRACE(chunk);
        // framesOf moves its own token list away, so the text is tokenized again for the totals
        // compared after the loop.
        const auto tokens = tokenize(text);
        const auto frames = framesOf(text, chunk);
        std::int64_t words = 0;
        // Starts at -1 so that the first frame may begin at token 0. The strict comparison in the
        // loop rules out overlapping ranges but allows gaps between them, which dropped tokens can
        // leave.
        std::int64_t previousLast = -1;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            EXPECT_EQ(f.index, static_cast<std::int64_t>(i));
            EXPECT_LE(f.firstToken, f.lastToken);
            EXPECT_GT(f.firstToken, previousLast);
            EXPECT_GE(f.wordsInFrame, 1);
            EXPECT_LE(f.wordsInFrame, chunk);
            // The two flags exclude each other: a frame that ends a sentence isn't marked as
            // ending a clause as well.
            EXPECT_FALSE(f.endsSentence && f.endsClause);
            previousLast = f.lastToken;
            words += f.wordsInFrame;
        }
        EXPECT_EQ(frames.back().lastToken, static_cast<std::int64_t>(tokens.size()) - 1);
        // Equal sums mean that packing neither loses a word nor counts one twice, whatever the
        // chunk size.
        EXPECT_EQ(words, countWordTokens(tokens));
    }
}

}  // namespace
}  // namespace quillmark
