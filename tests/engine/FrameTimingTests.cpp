/*
 * Checks how long frames stay on screen and how those times add up. A frame's time is its word
 * time, stretched by the ease-in and word-length factors, plus a punctuation pause scaled by the
 * rhythm strength, plus the smart pauses on its tokens. The first tests call the timing functions
 * on hand-made spans. The later ones use a Player and compare its totals and time left with the
 * same durations summed frame by frame, which must agree to the millisecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/FrameTiming.hpp"
#include "tests/engine/PlayerFixture.hpp"

namespace quillmark {
namespace {

// The word count comes first here but third in the span, after the two token indices. The flags
// keep the span's order: sentence, clause, paragraph.
FrameList::Span frameOf(std::uint32_t words, std::uint32_t firstToken, std::uint32_t lastToken,
                        bool endsSentence = false, bool endsClause = false,
                        bool endsParagraph = false) {
    return {firstToken, lastToken, words, endsSentence, endsClause, endsParagraph};
}

/// A frame list of `spans` over a text of as many one-letter tokens as they reach.
FrameList framesOf(std::vector<FrameList::Span> spans) {
    std::string text;
    if (!spans.empty()) {
        // Only the last span is looked at, so the spans must be in ascending token order.
        // lastToken is inclusive: a list ending at token 8 needs nine tokens.
        for (std::uint32_t i = 0; i <= spans.back().lastToken; ++i) {
            text += "t ";
        }
    }
    return FrameList(tokenize(text), std::move(spans));
}

TEST(FrameTiming, WordTimeRoundsToTheNearestMillisecond) {
    // 60000 / 350 is 171.4 and goes down to 171, while 60000 / 320 is exactly 187.5 and goes up to
    // 188.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {350, 171}, {300, 200}, {320, 188}, {1000, 60}, {100, 600}};
    for (const auto& [wpm, expected] : cases) {
        SCOPED_TRACE(wpm);
        EXPECT_EQ(msPerWord(wpm), expected);
    }
}

TEST(FrameTiming, DurationAddsWordTimePunctuationAndSmartPauses) {
    struct Case {
        const char* name;
        FrameList::Span frame;
        std::int64_t wpm;
        double rhythmScale;
        PauseMsByBoundaryIndex pauses;
        std::int64_t expected;
    };
    // At 300 wpm a word takes 200 ms. At scale 1.0 a sentence end adds 200, a clause end 100 and a
    // paragraph end 350, and only the strongest counts. The scale applies to that pause alone: 0.6
    // turns the paragraph's 350 into 210, for 410 in all. Smart pauses count when their token lies
    // from firstToken to lastToken inclusive, so for tokens 4 to 6 the entries at 3 and 7 are left
    // out.
    const Case cases[] = {
        {"plain word", frameOf(1, 0, 0), 300, 1.0, {}, 200},
        {"three words ending a sentence", frameOf(3, 0, 3, true), 300, 1.0, {}, 800},
        {"paragraph end wins over sentence end: 350, not 550",
         frameOf(1, 0, 1, true, false, true),
         300,
         1.0,
         {},
         200 + 350},
        {"clause end", frameOf(1, 0, 1, false, true), 300, 1.0, {}, 300},
        {"light strength, paragraph", frameOf(1, 0, 0, false, false, true), 300, 0.6, {}, 410},
        {"light strength, sentence", frameOf(1, 0, 1, true), 300, 0.6, {}, 320},
        {"light strength, clause", frameOf(1, 0, 1, false, true), 300, 0.6, {}, 260},
        {"strong strength, paragraph", frameOf(1, 0, 0, false, false, true), 300, 1.5, {}, 725},
        {"strong strength, clause", frameOf(1, 0, 0, false, true), 300, 1.5, {}, 350},
        {"smart pauses inside the range, both counted",
         frameOf(2, 4, 6, true),
         300,
         1.0,
         {{3, 999}, {4, 125}, {6, 350}, {7, 999}},
         400 + 200 + 125 + 350},
        {"320 wpm", frameOf(1, 0, 0), 320, 1.0, {}, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameDurationMs(c.frame, c.wpm, c.pauses, c.rhythmScale, 1.0), c.expected);
    }
}

TEST(FrameTiming, EaseInFactorFallsLinearlyOverFifteenSeconds) {
    struct Case {
        bool speedRamp;
        double seconds;
        double expected;
    };
    // It is the speed that rises in a straight line, from 0.6 to 1.0 of the set speed, and the
    // factor is its reciprocal: half-way, at 7.5 s, the speed is 0.8 and the factor 1 / 0.8 =
    // 1.25. Times below 0 count as 0 and times past 15 s as 15, and with the ramp off the factor
    // stays 1.0.
    const Case cases[] = {
        {true, 0.0, 1.6666666666666667},  {true, 7.5, 1.25}, {true, 15.0, 1.0}, {true, 60.0, 1.0},
        {true, -1.0, 1.6666666666666667}, {false, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedRamp << " " << c.seconds);
        EXPECT_DOUBLE_EQ(rampFactor(c.speedRamp, c.seconds), c.expected);
    }
}

TEST(FrameTiming, EaseInStretchesOnlyTheWordTime) {
    // The pause sits on token 1, the last token of the frame below, so it belongs to that frame.
    // At 0.7 s the speed has reached about 0.619 of the set one, which makes 200 ms of word time
    // 323.
    const PauseMsByBoundaryIndex pauses{{1, 350}};
    const FrameList::Span sentenceEnd = frameOf(1, 0, 1, true);
    // 200 ms of word time stretched; the 200 ms punctuation and 350 ms smart pause are not.
    EXPECT_EQ(frameDurationMs(sentenceEnd, 300, pauses, 1.0, rampFactor(true, 0.0)),
              333 + 200 + 350);
    // The first frame after the lead-in, at 0.7 s of playing time.
    EXPECT_EQ(frameDurationMs(frameOf(1, 0, 0), 300, {}, 1.0, rampFactor(true, 0.7)), 323);
}

TEST(FrameTiming, PlannedTotalAndEffectiveSpeed) {
    std::vector<FrameList::Span> spans;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        spans.push_back(frameOf(1, i, i));
    }
    const FrameList words = framesOf(spans);
    // Each frame is rounded before adding: 1000 times 171 ms, not the 171429 ms that an unrounded
    // word time would give.
    const std::int64_t total = PlannedTotal(words, 1.0).ms(words, 350, {});
    EXPECT_EQ(total, 171000);
    // 1000 words in 171 s come to 350.9 a minute, hence 351: the rounding of the word time shows
    // in the effective speed.
    EXPECT_EQ(effectiveWpm(1000, total, 350), 351);
    const FrameList none;
    EXPECT_EQ(PlannedTotal(none, 1.0).ms(none, 350, {}), 0);
    // With no words and no time there is nothing to divide, so the set speed comes back.
    EXPECT_EQ(effectiveWpm(0, 0, 350), 350);
}

TEST(FrameTiming, PlannedTotalIsTheSumOfTheFrameDurations) {
    // Frames over tokens 0-1, 3 and 5-8; tokens 2 and 4 were dropped outside any frame.
    const FrameList frames =
        framesOf({frameOf(2, 0, 1, true), frameOf(1, 3, 3), frameOf(3, 5, 8, false, true)});
    // Tokens 2 and 4 lie between frames and 9 lies past the last one, so their 999 ms must not be
    // counted. The first frame gets 40 + 300, the second nothing and the third 125 + 70.
    const PauseMsByBoundaryIndex pauses = {{0, 40},  {1, 300}, {2, 999}, {4, 999},
                                           {6, 125}, {8, 70},  {9, 999}};
    for (const std::int64_t wpm : {100, 333, 1000}) {
        for (const double scale : {0.6, 1.0, 1.5}) {
            std::int64_t sum = 0;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                sum += frameDurationMs(frames.span(i), wpm, pauses, scale, 1.0);
            }
            EXPECT_EQ(PlannedTotal(frames, scale).ms(frames, wpm, pauses), sum)
                << wpm << " " << scale;
        }
    }
}

TEST(FrameTiming, PlannedTotalFromEveryFrameOfALongListIsTheSumOfTheDurationsFromIt) {
    // Past several of the every-64th-frame sums, with frames of every kind and tokens dropped
    // between some of them; with and without word scales.
    std::vector<FrameList::Span> spans;
    std::vector<PauseMsByBoundaryIndex::Entry> chosen;
    std::uint32_t token = 0;
    for (std::uint32_t i = 0; i < 300; ++i) {
        // The periods 3, 7, 5, 31, 4 and 11 share no factors, so word counts, endings, pauses and
        // gaps fall together in many different ways. Frame 0 has all three endings at once.
        const std::uint32_t words = 1 + i % 3;
        spans.push_back(
            frameOf(words, token, token + words - 1, i % 7 == 0, i % 5 == 0, i % 31 == 0));
        if (i % 4 == 0) {
            // The pause goes on the frame's last token, and its length varies with i, so counting
            // the wrong entry changes the sum.
            chosen.emplace_back(token + words - 1, 100 + i);
        }
        // After every eleventh frame one token is skipped, so token indices can't be derived from
        // the word counts alone.
        token += words + (i % 11 == 0 ? 1 : 0);
    }
    const PauseMsByBoundaryIndex pauses(chosen);
    const FrameList frames = framesOf(spans);
    std::vector<double> scales;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        scales.push_back(1.0 + static_cast<double>(i % 9) * 0.07);
    }
    for (const bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "word scales" : "no word scales");
        // An empty list of scales stands for no scaling, the same as a factor of 1.0 for each
        // frame.
        const PlannedTotal total(frames, 1.5, scaled ? scales : std::vector<double>{});
        std::int64_t sum = 0;
        // Runs from frame 299 down to 0, since the decrement follows the comparison. Going
        // backwards, each step adds one duration to the sum, which is then the expected total from
        // that frame to the end.
        for (auto from = static_cast<std::int64_t>(frames.size()); from-- > 0;) {
            const auto i = static_cast<std::size_t>(from);
            sum += frameDurationMs(frames.span(i), 333, pauses, 1.5, 1.0, scaled ? scales[i] : 1.0);
            ASSERT_EQ(total.msFrom(frames, from, 333, pauses), sum) << "from frame " << from;
        }
        EXPECT_EQ(total.ms(frames, 333, pauses), sum);
        EXPECT_EQ(total.msFrom(frames, 300, 333, pauses), 0) << "past the last frame";
    }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

class TimeLeftTest : public PlayerFixture {};

TEST_F(TimeLeftTest, TimeLeftIsThePlannedDurationsFromTheFrameOnScreen) {
    const std::string text =
        "A first sentence, with a clause. Then a second one; and more!\n\nA new paragraph "
        "follows here, it says: nothing much. The end.";
    for (const SmartPauseMode mode : allSmartPauseModes()) {
        SCOPED_TRACE(std::string(rawValue(mode)));
        Player& player = read(text, {.wpm = 300, .chunkSize = 2, .mode = mode});
        const auto count = static_cast<std::int64_t>(player.frames().size());
        // Nothing has been played yet, so the first frame is on screen and the time left is the
        // whole total.
        EXPECT_EQ(player.timeLeftMs(), player.plannedTotalMs());
        for (std::int64_t i = 0; i < count; ++i) {
            player.jump(i);
            std::int64_t sum = 0;
            for (std::int64_t j = i; j < count; ++j) {
                sum += player.frameDurationMs(j, false);
            }
            EXPECT_EQ(player.timeLeftMs(), sum) << "from frame " << i;
        }
        // The argument is added to the current speed: 300 becomes 500 wpm, 120 ms a word. The
        // expected sum has to be taken afterwards, as the player's durations change with it.
        player.changeSpeed(200);
        player.jump(1);
        std::int64_t faster = 0;
        for (std::int64_t j = 1; j < count; ++j) {
            faster += player.frameDurationMs(j, false);
        }
        EXPECT_EQ(player.timeLeftMs(), faster) << "at the new speed";
        player.play();
        advanceMs(600'000);
        EXPECT_EQ(player.timeLeftMs(), 0) << "finished";
    }
}

TEST_F(TimeLeftTest, SeekingGoesToTheStartOfTheSentenceAtThatFraction) {
    Player& player = read("One two three. Four five six. Seven eight nine ten.");
    struct Case {
        double fraction;
        std::int64_t frame;
    };
    // The fraction is taken of the ten frames, then moved back to the start of its sentence (0, 3
    // or 6): 0.5 lands on frame 5 and goes to 3. Values outside 0 to 1 are clamped.
    for (const Case c : {Case{0.0, 0}, Case{0.2, 0}, Case{0.31, 3}, Case{0.5, 3}, Case{0.7, 6},
                         Case{1.0, 6}, Case{-3.0, 0}, Case{7.0, 6}}) {
        SCOPED_TRACE(c.fraction);
        player.seek(c.fraction);
        EXPECT_EQ(frameIndex(), c.frame);
    }
    // Not a number has no place in the text; the reading is still at frame 6, where the seek
    // before left it.
    player.seek(std::nan(""));
    EXPECT_EQ(frameIndex(), 6);
    player.play();
    advanceMs(700);
    // Frame 4 belongs to the sentence that starts at 3. The wait is the full 200 ms of that frame,
    // with nothing carried over from the one left behind.
    player.seek(0.4);
    EXPECT_EQ(frameIndex(), 3);
    EXPECT_EQ(waitLeftMs(), 200) << "a playing reading times the new frame afresh";
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(LongerWords, AWordPastEightCharactersStaysLongerUpToAFactorOf1Point6) {
    struct Case {
        const char* word;
        double factor;
    };
    // Each character past eight adds 0.04: twelve give 1 + 4 × 0.04 = 1.16. The cap of 1.6 is
    // reached at 23 characters.
    for (const Case c :
         {Case{"", 1.0}, Case{"eightchr", 1.0}, Case{"ninechars", 1.04}, Case{"twelvelength", 1.16},
          Case{"twentytwocharacterssss", 1.56}, Case{"twentythreecharactersss", 1.6},
          Case{"a-word-of-forty-characters-is-capped-too", 1.6},
          // Characters, not bytes: nine accented letters, eight with a mark.
          Case{"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 1.04},
          Case{"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", 1.0}}) {
        SCOPED_TRACE(c.word);
        EXPECT_DOUBLE_EQ(wordLengthFactor(c.word), c.factor);
    }
}

class LongerWordsTest : public PlayerFixture {};

TEST_F(LongerWordsTest, FramesOfLongWordsLastLongerAndTheTotalsCountIt) {
    const std::string text =
        "Short words, then extraordinarily lengthy vocabulary. Internationalisation ends it.";
    for (const std::int64_t chunkSize : {1, 2}) {
        SCOPED_TRACE(chunkSize);
        // The same reading without longer words, as the baseline. It is a player of its own and
        // stays alive when player_ is replaced below.
        const auto plain =
            make(text, {.wpm = 300, .chunkSize = chunkSize, .mode = SmartPauseMode::deep});
        Player& longer =
            *(player_ = std::make_unique<Player>(text, 300, chunkSize, SmartPauseMode::deep, false,
                                                 1.0, scheduler_, measurer_, std::nullopt, true));
        const std::vector<double> scales = wordScales(longer.frames());
        std::int64_t total = 0;
        for (const Frame& frame : longer.frames()) {
            const std::int64_t words = frame.wordsInFrame * msPerWord(300);
            // Punctuation and smart pauses are equal in both players and cancel out, which leaves
            // the stretch of the word time. A single word with factor 1.28 goes from 200 to 256
            // ms, a difference of 56.
            EXPECT_EQ(longer.frameDurationMs(frame.index, false) -
                          plain->frameDurationMs(frame.index, false),
                      std::llround(static_cast<double>(words) * scales[frame.index]) - words)
                << frame.text;
            total += longer.frameDurationMs(frame.index, false);
        }
        EXPECT_EQ(longer.plannedTotalMs(), total);
        EXPECT_LT(longer.effectiveWpm(), plain->effectiveWpm());
        EXPECT_EQ(longer.timeLeftMs(), total);
        // Now 400 wpm, 150 ms a word. The total has to be worked out again with the word factors
        // still in it.
        longer.changeSpeed(100);
        std::int64_t faster = 0;
        for (const Frame& frame : longer.frames()) {
            faster += longer.frameDurationMs(frame.index, false);
        }
        EXPECT_EQ(longer.plannedTotalMs(), faster) << "after a speed change";
    }
    const Player& one = read(text, {.wpm = 300});
    // Fifteen letters are seven past eight: 1 + 7 × 0.04.
    EXPECT_DOUBLE_EQ(wordScales(one.frames())[3], 1.28) << "extraordinarily";
}

}  // namespace
}  // namespace quillmark
