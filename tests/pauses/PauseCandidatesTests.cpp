#include <gtest/gtest.h>

#include "pauses/PauseCandidates.hpp"
#include "tests/pauses/PausePrinting.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using Candidates = std::vector<PauseCandidate>;
using R = PauseReason;

PauseCandidate at(std::int64_t index, PauseReason reason) {
    return makeCandidate(index, reason);
}

/// `count` plain words ending in a full stop.
std::string sentenceOf(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "word" : " word";
    }
    return text + ".";
}

TEST(PauseReasonTable, GivesEachReasonItsRawValuePriorityAndDuration) {
    struct Case {
        PauseReason reason;
        std::string_view raw;
        std::int64_t priority;
        std::int64_t durationMs;
    };
    const Case cases[] = {
        {R::sectionBoundary, "section_boundary", 100, 900},
        {R::paragraphBoundary, "paragraph_boundary", 90, 700},
        {R::sentenceEndDense, "sentence_end_dense", 80, 550},
        {R::question, "question", 75, 500},
        {R::definition, "definition", 70, 500},
        {R::keyClaim, "key_claim", 65, 450},
        {R::conceptualTurn, "conceptual_turn", 60, 400},
        {R::sentenceEnd, "sentence_end", 55, 350},
        {R::longSentence, "long_sentence", 50, 350},
        {R::listItem, "list_item", 45, 300},
        {R::clauseBoundary, "clause_boundary", 25, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.reason), c.raw);
        EXPECT_EQ(priority(c.reason), c.priority);
        EXPECT_EQ(durationMs(c.reason), c.durationMs);
        EXPECT_EQ(makeCandidate(7, c.reason),
                  (PauseCandidate{7, c.reason, c.priority, c.durationMs}));
    }
}

TEST(SmartPauseModeRaw, RoundTripsTheFourModesInOrderAndRejectsOthers) {
    const std::vector<SmartPauseMode> expected = {SmartPauseMode::off, SmartPauseMode::light,
                                                  SmartPauseMode::balanced, SmartPauseMode::deep};
    EXPECT_EQ(allSmartPauseModes(), expected);
    const std::string_view raws[] = {"off", "light", "balanced", "deep"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rawValue(expected[i]), raws[i]);
        EXPECT_EQ(smartPauseModeFromRaw(raws[i]), expected[i]);
    }
    for (const std::string_view raw : {"", "Balanced", "none", "deep "}) {
        EXPECT_EQ(smartPauseModeFromRaw(raw), std::nullopt) << raw;
    }
}

TEST(DetectCandidates, RaisesTheCandidatesOfEachExampleAndResolvesThem) {
    struct Case {
        std::string text;
        Candidates raw;
        Candidates resolved;
    };
    const Case cases[] = {
        {"", {}, {}},
        {" \n\t ", {}, {}},
        {"Hello world.",
         {at(2, R::sentenceEnd), at(2, R::paragraphBoundary)},
         {at(2, R::paragraphBoundary)}},
        // No sentence end; a one-line text is heading-like.
        {"Hello world",
         {at(1, R::paragraphBoundary), at(1, R::sectionBoundary)},
         {at(1, R::sectionBoundary)}},
        {"Is it? Yes.",
         {at(2, R::question), at(4, R::sentenceEnd), at(4, R::paragraphBoundary)},
         {at(4, R::paragraphBoundary), at(2, R::question)}},
        // The terminal mark of «Really?!» is "!".
        {"Really?! Yes.",
         {at(0, R::sentenceEnd), at(2, R::sentenceEnd), at(2, R::paragraphBoundary)},
         {at(2, R::paragraphBoundary), at(0, R::sentenceEnd)}},
        // Comma at offset 8 from the sentence start.
        {"One two three four five six seven eight, nine ten. Go on.",
         {at(8, R::clauseBoundary), at(11, R::sentenceEnd), at(14, R::sentenceEnd),
          at(14, R::paragraphBoundary)},
         {at(14, R::paragraphBoundary), at(11, R::sentenceEnd), at(8, R::clauseBoundary)}},
        {"One two three four five six seven, eight.",
         {at(9, R::sentenceEnd), at(9, R::paragraphBoundary)},
         {at(9, R::paragraphBoundary)}},
        {"One two three four five six seven eight nine, ten.",
         {at(11, R::sentenceEnd), at(11, R::paragraphBoundary)},
         {at(11, R::paragraphBoundary)}},
        // Offsets count from the start of the current sentence; offset 0 qualifies.
        {"Go. , then stop.",
         {at(1, R::sentenceEnd), at(2, R::clauseBoundary), at(5, R::sentenceEnd),
          at(5, R::paragraphBoundary)},
         {at(5, R::paragraphBoundary), at(1, R::sentenceEnd), at(2, R::clauseBoundary)}},
        // Offsets 8 and 16, semicolons included; two such tokens make the sentence dense.
        {"a b c d e f g h, j k l m n o p; q.",
         {at(8, R::clauseBoundary), at(16, R::clauseBoundary), at(18, R::sentenceEndDense),
          at(18, R::sentenceEnd), at(18, R::paragraphBoundary)},
         {at(18, R::paragraphBoundary), at(8, R::clauseBoundary), at(16, R::clauseBoundary)}},
        // A comma glued to a non-word piece is still a terminal mark for clauses.
        {"(see, it.",
         {at(0, R::clauseBoundary), at(2, R::sentenceEndDense), at(2, R::sentenceEnd),
          at(2, R::paragraphBoundary)},
         {at(2, R::paragraphBoundary), at(0, R::clauseBoundary)}},
        {sentenceOf(23) + " Go.",
         {at(23, R::sentenceEnd), at(25, R::sentenceEnd), at(25, R::paragraphBoundary)},
         {at(25, R::paragraphBoundary), at(23, R::sentenceEnd)}},
        {sentenceOf(24) + " Go.",
         {at(24, R::sentenceEndDense), at(24, R::sentenceEnd), at(26, R::sentenceEnd),
          at(26, R::paragraphBoundary)},
         {at(26, R::paragraphBoundary), at(24, R::sentenceEndDense)}},
        {"The takeaway is simple. Go on.",
         {at(4, R::sentenceEnd), at(4, R::conceptualTurn), at(4, R::keyClaim),
          at(7, R::sentenceEnd), at(7, R::paragraphBoundary)},
         {at(7, R::paragraphBoundary), at(4, R::keyClaim)}},
        // Phrases are substrings of the lower-cased sentence.
        {"Butter is cheap. Go.",
         {at(3, R::sentenceEnd), at(3, R::conceptualTurn), at(5, R::sentenceEnd),
          at(5, R::paragraphBoundary)},
         {at(5, R::paragraphBoundary), at(3, R::conceptualTurn)}},
        {"The sum means little. Go.",
         {at(4, R::sentenceEnd), at(4, R::definition), at(6, R::sentenceEnd),
          at(6, R::paragraphBoundary)},
         {at(6, R::paragraphBoundary), at(4, R::definition)}},
        {"\xC3\x87"
         "a BUT. Go.",  // «Ça BUT.»: lower-cased beyond ASCII
         {at(2, R::sentenceEnd), at(2, R::conceptualTurn), at(4, R::sentenceEnd),
          at(4, R::paragraphBoundary)},
         {at(4, R::paragraphBoundary), at(2, R::conceptualTurn)}},
        {"HOWEVER it rose. Go.",
         {at(3, R::sentenceEndDense), at(3, R::sentenceEnd), at(3, R::conceptualTurn),
          at(5, R::sentenceEnd), at(5, R::paragraphBoundary)},
         {at(5, R::paragraphBoundary), at(3, R::sentenceEndDense)}},
        // Closing quotation marks are looked through.
        {"He said \xE2\x80\x9Cstop.\xE2\x80\x9D",
         {at(2, R::sentenceEnd), at(2, R::paragraphBoundary)},
         {at(2, R::paragraphBoundary)}},
        // A colon or a trailing dash does not end the sentence (both lines are heading-like).
        {"Consider this:\nit works.",
         {at(5, R::sentenceEnd), at(5, R::paragraphBoundary), at(2, R::sectionBoundary)},
         {at(2, R::sectionBoundary), at(5, R::paragraphBoundary)}},
        {"Wait \xE2\x80\x94\nthen go.",
         {at(4, R::sentenceEnd), at(4, R::paragraphBoundary), at(1, R::sectionBoundary)},
         {at(1, R::sectionBoundary), at(4, R::paragraphBoundary)}},
        // The full-width and Arabic marks end sentences, ask questions and separate clauses.
        {"你好吗？我很好。",
         {at(2, R::question), at(5, R::sentenceEnd), at(5, R::paragraphBoundary)},
         {at(5, R::paragraphBoundary), at(2, R::question)}},
        {"هل أنت بخير؟ نعم.",
         {at(3, R::question), at(5, R::sentenceEnd), at(5, R::paragraphBoundary)},
         {at(5, R::paragraphBoundary), at(3, R::question)}},
        // «，» at offset 8, «、» at offset 16: clauses, and two of them make the sentence dense.
        {"一 二 三 四 五 六 七 八，九 十 十一 十二 十三 十四 十五、十六。",
         {at(8, R::clauseBoundary), at(16, R::clauseBoundary), at(18, R::sentenceEndDense),
          at(18, R::sentenceEnd), at(18, R::paragraphBoundary)},
         {at(18, R::paragraphBoundary), at(8, R::clauseBoundary), at(16, R::clauseBoundary)}},
        // Block candidates after the scan: paragraphs, then headings, then list items.
        {"Title\n\nFirst point here.\n- apples\n- pears",
         {at(4, R::sentenceEnd), at(0, R::paragraphBoundary), at(8, R::paragraphBoundary),
          at(0, R::sectionBoundary), at(6, R::listItem), at(8, R::listItem)},
         {at(0, R::sectionBoundary), at(8, R::paragraphBoundary), at(4, R::sentenceEnd),
          at(6, R::listItem)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tokens = tokenize(c.text);
        const Candidates raw = detectCandidates(tokens);
        EXPECT_EQ(raw, c.raw);
        EXPECT_EQ(resolveCandidates(raw), c.resolved);
    }
}

TEST(IsDenseSentence, HoldsForLengthPunctuationNumbersParenthesesAndConnectives) {
    struct Case {
        std::string text;
        bool dense;
    };
    const Case cases[] = {
        {"It rose.", false},
        {"It rose 5% in 2020.", true},
        {"It cost 3.5 units.", true},
        {"Version v2 shipped.", false},  // no word boundary before the digit
        {"It rose (slightly).", true},
        {"It rose slightly).", true},
        {"Prices fell; demand, oddly, rose.", true},
        {"It rose, then fell.", false},
        {"The U.S., in turn, grew.", false},  // «U.S.,» is one token: one comma token only
        {"However it rose.", true},
        {"it rose, HOWEVER.", true},
        {"It rose as a result.", true},
        {"Howeverish it rose.", false},
        // Beyond ASCII the patterns decide alone: other digits, case folding of ſ (long s).
        {"Caf\xC3\xA9 closed because it rained.", true},
        {"Caf\xC3\xA9 closed, sadly.", false},
        {"It rose \xD9\xA3 points.", true},  // Arabic-Indic three
        {"Becau\xC5\xBF"
         "e it rose.",
         true},
        {"他说，我们走吧；但是不去。", true},  // «，» and «；»
        {"مرحبا، كيف حالك؛ جيد.", true},       // «،» and «؛»
        {"我们今天去公园散步，天气很好。", false},
        {sentenceOf(23), false},  // 23 words and a full stop
        {sentenceOf(24), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tokens = tokenize(c.text);
        EXPECT_EQ(isDenseSentence(tokens, 0, static_cast<std::int64_t>(tokens.size()) - 1),
                  c.dense);
    }
}

TEST(IsDenseSentence, LooksOnlyAtTheGivenRange) {
    const auto tokens = tokenize("However it rose. It fell.");
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_TRUE(isDenseSentence(tokens, 0, 3));
    EXPECT_FALSE(isDenseSentence(tokens, 4, 6));
    EXPECT_FALSE(isDenseSentence(tokens, 1, 3));
    // Ranges outside the list or empty ones are not sentences.
    EXPECT_FALSE(isDenseSentence(tokens, -1, 3));
    EXPECT_FALSE(isDenseSentence(tokens, 0, 7));
    EXPECT_FALSE(isDenseSentence(tokens, 3, 2));
    EXPECT_FALSE(isDenseSentence({}, 0, 0));
}

TEST(ResolveCandidates, KeepsTheFirstOfTheHighestPriorityAtEachBoundary) {
    const PauseCandidate firstEqual{5, R::sentenceEnd, 55, 350};
    const PauseCandidate laterEqual{5, R::longSentence, 55, 999};
    const PauseCandidate low{9, R::clauseBoundary, 25, 125};
    const PauseCandidate high{9, R::sectionBoundary, 100, 900};
    // The stored priority decides, not the reason's.
    const PauseCandidate boosted{2, R::clauseBoundary, 200, 125};
    const PauseCandidate plain{2, R::sectionBoundary, 100, 900};
    const PauseCandidate tieLower{1, R::listItem, 55, 300};
    EXPECT_EQ(resolveCandidates({firstEqual, low, boosted, laterEqual, high, plain, tieLower}),
              (Candidates{boosted, high, tieLower, firstEqual}));
    EXPECT_EQ(resolveCandidates({high, low}), (Candidates{high}));
    EXPECT_EQ(resolveCandidates({}), Candidates{});
}

}  // namespace
}  // namespace quillmark
