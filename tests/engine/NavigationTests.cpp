/*
 * Checks moving through a reading by sentence: where sentences start, and where the previous and
 * next steps land from a start, from inside a sentence, at either end of the text, after the
 * finish and during playback. A step changes the frame but neither starts nor stops playback.
 * While playing, the new frame gets its full duration and no second lead-in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.hpp"

namespace quillmark {
namespace {

/// One word per frame: sentences at frames 0–2, 3–7 and 8–9.
constexpr std::string_view threeSentences = "One two three. Four five six seven eight. Nine ten.";

class NavigationTest : public PlayerFixture {};

TEST_F(NavigationTest, SentenceStartsFollowSentenceEndsOnly) {
    struct Case {
        const char* text;
        std::int64_t chunkSize;
        std::vector<std::int64_t> expected;
    };
    // With two words a frame, each sentence of the first text is a single frame. The blank line in
    // the third ends a paragraph but not a sentence, so frame 3 is no start. Calling data() is
    // fine for threeSentences because it views a whole literal, which ends in a null character.
    const Case cases[] = {
        {"A b. C d. E f.", 2, {0, 1, 2}},
        {threeSentences.data(), 1, {0, 3, 8}},
        {"No stop here\n\nbut a paragraph. Then more", 1, {0, 6}},
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text, {.chunkSize = c.chunkSize}).sentenceStarts(), c.expected);
    }
}

TEST_F(NavigationTest, StepsBySentence) {
    enum class Press { previous, next };
    struct Case {
        const char* name;
        std::string_view text;
        std::int64_t chunkSize;
        std::int64_t from;
        std::vector<Press> presses;
        std::int64_t expected;
    };
    using enum Press;
    // Previous goes to the start of the current sentence, and only from that start on to the one
    // before: from frame 5 to 3, but from 3 it would be 0. At the ends, previous stops at frame 0
    // and next leaves the frame where it is.
    const Case cases[] = {
        {"at a start: to the previous sentence", "A b. C d. E f.", 2, 2, {previous}, 1},
        {"twice", "A b. C d. E f.", 2, 2, {previous, previous}, 0},
        {"first sentence: stays at 0", "A b. C d. E f.", 2, 2, {previous, previous, previous}, 0},
        {"last sentence: next does nothing", "A b. C d. E f.", 2, 2, {next}, 2},
        {"inside a sentence: back to its start", threeSentences, 1, 5, {previous}, 3},
        {"inside a sentence: on to the next", threeSentences, 1, 5, {next}, 8},
        {"inside the first sentence: back to 0", threeSentences, 1, 1, {previous}, 0},
        {"inside the last sentence: next does nothing", threeSentences, 1, 9, {next}, 9},
        {"from the first frame: next", threeSentences, 1, 0, {next, next}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& player = read(c.text, {.chunkSize = c.chunkSize});
        player.jump(c.from);
        for (const Press press : c.presses) {
            press == previous ? player.previousSentence() : player.nextSentence();
        }
        EXPECT_EQ(frameIndex(), c.expected);
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(NavigationTest, PreviousOnAFinishedReadingShowsTheLastSentenceWithoutPlaying) {
    Player& player = read(threeSentences);
    player.play();
    advanceMs(60000);
    ASSERT_TRUE(player.finished());
    // Goes to the start of the last sentence, frame 8, and not to the one before it. No timer may
    // be left pending, or the reading would move on by itself.
    player.previousSentence();
    EXPECT_EQ(frameIndex(), 8);
    EXPECT_FALSE(player.finished());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
}

TEST_F(NavigationTest, KeepsPlaybackRunningWithAFullDurationAndNoLeadIn) {
    Player& player = read(threeSentences);
    // The lead-in takes 700 ms, frames 0 and 1 take 200 each, frame 2 takes 400 with its sentence
    // pause, and frames 3 and 4 take 200 each, which adds up to 1900.
    player.play();
    advanceMs(2000);  // frame 5 («six») on screen since 1900, half-way through its wait
    ASSERT_EQ(frameIndex(), 5);
    player.nextSentence();
    EXPECT_EQ(frameIndex(), 8);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.isCountingDown());
    // The full time of frame 8, not the 100 ms that frame 5 had left.
    EXPECT_EQ(waitLeftMs(), 200);
    player.previousSentence();
    EXPECT_EQ(frameIndex(), 3);
    EXPECT_EQ(waitLeftMs(), 200);
}

}  // namespace
}  // namespace quillmark
