#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "pauses/PauseCandidates.hpp"
#include "tests/pauses/PausePrinting.hpp"
#include "text/Text.hpp"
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

/// What the sentence scan tells of tokens first..last, by its definition: on the tokens joined
/// with single spaces and lower-cased in full, with the patterns run by ICU.
struct SentenceFacts {
    bool dense = false;
    bool turn = false;
    bool definition = false;
    bool keyClaim = false;
};

SentenceFacts referenceFacts(const TokenList& tokens, std::size_t first, std::size_t last) {
    std::string joined;
    std::int64_t words = 0;
    std::int64_t commas = 0;
    for (std::size_t i = first; i <= last; ++i) {
        joined += i == first ? "" : " ";
        joined += tokens[i];
        const std::optional<char32_t> mark = lonePunctuationMark(tokens[i]);
        words += mark ? 0 : 1;
        const std::u32string_view separators = U",;\uFF0C\uFF1B\u3001\u060C\u061B";
        commas += mark && separators.find(*mark) != std::u32string_view::npos ? 1 : 0;
    }
    const std::string& text = joined;
    const std::string lower = toLowerRoot(text);
    static const Regex parentheses("[()]");
    static const Regex number("\\b\\d+([.,]\\d+)?%?\\b");
    static const Regex connective(
        "\\b(because|therefore|however|although|in contrast|as a result)\\b",
        Regex::Options::caseInsensitive);
    const auto holds = [&lower](std::initializer_list<std::string_view> phrases) {
        return std::any_of(phrases.begin(), phrases.end(), [&lower](std::string_view phrase) {
            return lower.find(phrase) != std::string::npos;
        });
    };
    return {words > 23 || commas > 1 || parentheses.search(text) || number.search(text) ||
                connective.search(text),
            holds({"however", "but", "although", "nevertheless", "in contrast", "on the other hand",
                   "therefore", "thus", "because", "as a result", "this means", "the implication",
                   "the key insight", "the takeaway"}),
            holds({"is defined as", "refers to", "means", "called", "known as", "in other words"}),
            holds({"the key insight", "the takeaway", "importantly", "in summary", "in short"})};
}

/// A list of tokens, not cut from a text by the tokenizer (they stand in its text one after
/// another, a line feed between two): each one or two pieces of words, phrases, numbers, marks,
/// and characters that fold into ASCII letters or join the letters beside them, so that the
/// sentence scan meets every case where its byte decisions could part from ICU's.
TokenList randomTokens(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {
        // Connectives and phrases, in both cases and cut where a space joins them.
        "however", "HOWEVER", "However", "because", "therefore", "although", "in", "contrast", "as",
        "a", "result", "in contrast", "but", "Butter", "thus", "nevertheless", "on", "the", "other",
        "hand", "this", "means", "implication", "key", "insight", "takeaway", "is", "defined",
        "refers", "to", "called", "known", "words", "importantly", "summary", "short", "word", "x",
        "_", "",
        // Numbers and what stands beside them.
        "5", "5%", "3.5", "1,000", "12.", "v2", "2a", "x9", "%", ".", ",", "(", ")", "(5)",
        "\xD9\xA3",                                      // Arabic-Indic three
        "\xEF\xBC\x95",                                  // full-width five
        "\xE2\x80\x93",                                  // en dash
        "\xE2\x80\x94",                                  // em dash
        "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x99",  // quotation marks
        // Letters and marks beyond ASCII: word characters, combining and format characters.
        "\xC3\xA9", "\xD0\xBC\xD0\xB8\xD1\x80", "\xE4\xB8\xAD", "\xCC\x81", "\xE2\x80\x8B",
        "\xE2\x80\x8C", "\xE2\x80\x8D", "\xC2\xAD", "\xF0\x9F\x99\x82", "\xCE\xA3",
        "\xCE\xA3\xCE\x91",  // capital sigma: final or not once lowered
        // Characters that fold or lower into ASCII letters, alone and in words they complete:
        // «becauſe» with a long s, «known» and «key» with the Kelvin sign.
        "\xC5\xBF", "\xE2\x84\xAA", "\xEF\xAC\x81", "\xC3\x9F", "\xC4\xB0", "becau\u017Fe",
        "\u212Anown", "\u212Aey",
        "\xEF\xBF\xBD",  // the replacement character
        // Sentence ends and clause marks, alone or glued.
        ".", "?", "!", "\xE3\x80\x82", "\xEF\xBC\x9F", "\xD8\x9F", ";", "\xEF\xBC\x8C",
        "\xE3\x80\x81", "\xD8\x8C", "\xD8\x9B", "\xEF\xBC\x9B", "end.", "why?"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 40);
    std::string text;
    std::vector<TokenList::Range> ranges;
    for (int i = count(rng); i > 0; --i) {
        const auto begin = static_cast<std::uint32_t>(text.size());
        text += pieces[pick(rng)];
        if (rng() % 3 == 0) {
            text += pieces[pick(rng)];
        }
        ranges.push_back({begin, static_cast<std::uint32_t>(text.size()) - begin});
        text += '\n';
    }
    return {std::move(text), std::move(ranges)};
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

TEST(IsDenseSentence, AgreesWithThePatternsRunOnTheJoinedSentence) {
    std::mt19937 rng(20261218);
    for (int n = 0; n < 4000; ++n) {
        const TokenList tokens = randomTokens(rng);
        std::uniform_int_distribution<std::size_t> at(0, tokens.size() - 1);
        std::size_t first = at(rng);
        std::size_t last = at(rng);
        std::tie(first, last) = std::minmax(first, last);
        SCOPED_TRACE(testing::PrintToString(
            std::vector<std::string_view>(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                                          tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1)));
        ASSERT_EQ(isDenseSentence(tokens, first, last), referenceFacts(tokens, first, last).dense);
    }
}

TEST(DetectCandidates, SentenceEndsAgreeWithThePatternsAndPhrasesOfTheJoinedSentence) {
    std::mt19937 rng(20261219);
    for (int n = 0; n < 4000; ++n) {
        const TokenList tokens = randomTokens(rng);
        SCOPED_TRACE(
            testing::PrintToString(std::vector<std::string_view>(tokens.begin(), tokens.end())));
        Candidates expected;
        std::size_t start = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::optional<char32_t> mark = terminalMark(tokens[i]);
            if (!mark || !isSentenceTerminator(*mark)) {
                continue;
            }
            const SentenceFacts facts = referenceFacts(tokens, start, i);
            const auto index = static_cast<std::int64_t>(i);
            if (facts.dense) {
                expected.push_back(at(index, R::sentenceEndDense));
            }
            const bool question = *mark == U'?' || *mark == U'\uFF1F' || *mark == U'\u061F';
            expected.push_back(at(index, question ? R::question : R::sentenceEnd));
            const std::pair<bool, PauseReason> phraseReasons[] = {{facts.turn, R::conceptualTurn},
                                                                  {facts.definition, R::definition},
                                                                  {facts.keyClaim, R::keyClaim}};
            for (const auto& [holds, reason] : phraseReasons) {
                if (holds) {
                    expected.push_back(at(index, reason));
                }
            }
            start = i + 1;
        }
        Candidates sentenceEnds = detectCandidates(tokens, BlockEnds{});
        std::erase_if(sentenceEnds,
                      [](const PauseCandidate& c) { return c.reason == R::clauseBoundary; });
        ASSERT_EQ(sentenceEnds, expected);
    }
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

TEST(ResolveCandidates, AgreesWithKeepingBoundaryByBoundaryThenSorting) {
    // Lists in runs of ascending boundaries, as detected ones come, or in no order; with the
    // reasons' priorities or with many more, and durations that tell equal ones apart.
    std::mt19937 rng(20261218);
    for (int n = 0; n < 2000; ++n) {
        const bool runs = n % 2 == 0;
        const bool manyPriorities = n % 3 == 0;
        std::uniform_int_distribution<std::int64_t> boundary(-3, 40);
        std::uniform_int_distribution<std::int64_t> wide(-50, 50);
        std::uniform_int_distribution<int> reason(0, 10);
        std::uniform_int_distribution<int> count(0, 80);
        Candidates list;
        for (int i = count(rng); i > 0; --i) {
            PauseCandidate c = at(boundary(rng), static_cast<PauseReason>(reason(rng)));
            c.priority = manyPriorities ? wide(rng) : c.priority;
            c.durationMs = static_cast<std::int64_t>(list.size());
            list.push_back(c);
        }
        for (std::size_t start = 0; runs && start < list.size();) {
            const std::size_t end = std::min(list.size(), start + 1 + rng() % 30);
            std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(start),
                             list.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const PauseCandidate& a, const PauseCandidate& b) {
                                 return a.tokenBoundaryIndex < b.tokenBoundaryIndex;
                             });
            start = end;
        }
        SCOPED_TRACE(testing::PrintToString(list));
        std::map<std::int64_t, PauseCandidate> best;
        for (const PauseCandidate& c : list) {
            const auto [it, inserted] = best.try_emplace(c.tokenBoundaryIndex, c);
            if (!inserted && c.priority > it->second.priority) {
                it->second = c;
            }
        }
        Candidates expected;
        for (const auto& [index, c] : best) {
            expected.push_back(c);
        }
        std::sort(expected.begin(), expected.end(), priorityOrder);
        ASSERT_EQ(resolveCandidates(list), expected);
    }
}

}  // namespace
}  // namespace quillmark
