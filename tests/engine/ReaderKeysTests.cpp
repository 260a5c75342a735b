/*
 * Follows a key from its code to an action and from the action to the player, and checks the texts
 * shown to the reader. readerKeyAction only chooses an action from the key code, the finished flag
 * and shift; performReaderKeyAction then acts on the player and returns whether the key was
 * handled. The key map and the texts are checked from tables as plain functions, the actions on a
 * player in virtual time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ReaderKeyAction.hpp"
#include "engine/ReaderTexts.hpp"
#include "shell/ReaderTexts.hpp"
#include "tests/engine/PlayerFixture.hpp"

namespace quillmark {
namespace {

TEST(ReaderKeyMap, KeyCodesMapToActions) {
    struct Case {
        std::uint16_t keyCode;
        bool finished;
        ReaderKeyAction expected;
        bool shift = false;
    };
    // Shift turns the arrows' sentence steps into frame steps and changes none of the other keys
    // listed with it. The finished flag matters only for Space, which then restarts. Code 0 is an
    // ordinary key here and does not mean "no key".
    const Case cases[] = {
        {virtualKeyLeftArrow, false, ReaderKeyAction::previousFrame, true},
        {virtualKeyRightArrow, true, ReaderKeyAction::nextFrame, true},
        {virtualKeySpace, false, ReaderKeyAction::togglePlayback, true},
        {virtualKeyUpArrow, false, ReaderKeyAction::faster, true},
        {virtualKeyReturn, false, ReaderKeyAction::restart, true},
        {virtualKeyEscape, false, ReaderKeyAction::close},
        {virtualKeyReturn, false, ReaderKeyAction::restart},
        {virtualKeyKeypadEnter, false, ReaderKeyAction::restart},
        {virtualKeySpace, false, ReaderKeyAction::togglePlayback},
        {virtualKeySpace, true, ReaderKeyAction::restart},
        {virtualKeyLeftArrow, true, ReaderKeyAction::previousSentence},
        {virtualKeyRightArrow, false, ReaderKeyAction::nextSentence},
        {virtualKeyUpArrow, true, ReaderKeyAction::faster},
        {virtualKeyDownArrow, false, ReaderKeyAction::slower},
        {0, false, ReaderKeyAction::unhandled},   // A
        {12, false, ReaderKeyAction::unhandled},  // Q
        {std::numeric_limits<std::uint16_t>::max(), false, ReaderKeyAction::unhandled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.keyCode << (c.finished ? " finished" : "") << (c.shift ? " shift" : ""));
        EXPECT_EQ(readerKeyAction(c.keyCode, c.finished, c.shift), c.expected);
    }
}

class ReaderKeyActionTest : public PlayerFixture {};

TEST_F(ReaderKeyActionTest, ActionsDriveThePlayer) {
    // One word to a frame gives indexes 0 to 5, with sentences starting at 0, 2 and 4.
    Player& player = read("One two. Three four. Five six.", {.wpm = 990});
    std::vector<std::int64_t> stored;
    player.setOnWpmChange([&](std::int64_t wpm) { stored.push_back(wpm); });

    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::togglePlayback));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::nextSentence));
    EXPECT_EQ(frameIndex(), 2);
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::togglePlayback));
    EXPECT_FALSE(player.isPlaying());
    // Frame 2 starts its sentence, so the step goes back to the start of the one before, frame 0.
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::previousSentence));
    EXPECT_EQ(frameIndex(), 0);

    for (const ReaderKeyAction action :
         {ReaderKeyAction::faster, ReaderKeyAction::faster, ReaderKeyAction::slower}) {
        EXPECT_TRUE(performReaderKeyAction(player, action));
    }
    // 990 goes up to 1000, stays there on the second press and then drops by 25 to 975. The press
    // that changes nothing is stored too.
    EXPECT_EQ(stored, (std::vector<std::int64_t>{1000, 1000, 975})) << "clamped, and stored";

    // True means that the key was recognised, not that the player changed.
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::close));
    EXPECT_FALSE(performReaderKeyAction(player, ReaderKeyAction::unhandled));
    EXPECT_FALSE(player.isPlaying()) << "close and unhandled leave the player alone";
    EXPECT_EQ(frameIndex(), 0);

    player.play();
    advanceMs(60000);
    ASSERT_TRUE(player.finished());
    // Uses both halves together: the finished flag turns Space into restart, which brings a new
    // lead-in.
    EXPECT_TRUE(performReaderKeyAction(player, readerKeyAction(virtualKeySpace, true)));
    EXPECT_TRUE(player.isCountingDown()) << "Space on a finished reading restarts it";
    EXPECT_EQ(frameIndex(), 0);
}

TEST_F(ReaderKeyActionTest, FrameStepsStayWithinTheReadingAndKeepItPlayingOrPaused) {
    Player& player = read("One two three four five.");
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::previousFrame));
    EXPECT_EQ(frameIndex(), 0) << "nothing before the first frame";
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::nextFrame));
    EXPECT_EQ(frameIndex(), 1);
    EXPECT_FALSE(player.isPlaying()) << "a paused reading stays paused";

    player.play();
    advanceMs(700);
    // At 700 ms the lead-in has just ended on frame 1, so this step is taken in the middle of
    // playing.
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::nextFrame));
    EXPECT_EQ(frameIndex(), 2);
    EXPECT_EQ(waitLeftMs(), 200) << "the new frame gets a full duration";

    advanceMs(60000);
    ASSERT_TRUE(player.finished());
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::nextFrame));
    EXPECT_TRUE(player.finished()) << "nothing after the last frame";
    // Frame 4 is the last, so one step back shows frame 3 and clears finished.
    EXPECT_TRUE(performReaderKeyAction(player, ReaderKeyAction::previousFrame));
    EXPECT_EQ(frameIndex(), 3);
    EXPECT_FALSE(player.finished());
}

TEST(ReaderTexts, ReadingTimeIsMinutesAndTwoDigitSeconds) {
    struct Case {
        double seconds;
        const char* expected;
    };
    // Seconds are rounded before they are split into minutes, so 59.5 becomes 60 and shows as
    // 1:00, not 0:60. Minutes are not carried into hours: 3725 is 62 * 60 + 5. Negative and NaN
    // input give 0:00.
    const Case cases[] = {
        {0, "0:00"},    {0.49, "0:00"},
        {0.5, "0:01"},  {59.4, "0:59"},
        {59.5, "1:00"}, {83, "1:23"},
        {600, "10:00"}, {3725, "62:05"},
        {-3, "0:00"},   {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(readingTimeText(c.seconds), c.expected);
    }
    // Infinity has no set text; the call only has to return something.
    EXPECT_FALSE(readingTimeText(std::numeric_limits<double>::infinity()).empty());
}

TEST(ReaderTexts, StatusSpeedAndLeadIn) {
    // The first argument is finished and the second playing; finished wins when both are true.
    EXPECT_EQ(stateText(false, true), "Reading");
    EXPECT_EQ(stateText(false, false), "Paused");
    EXPECT_EQ(stateText(true, false), "Done");
    EXPECT_EQ(stateText(true, true), "Done");
    EXPECT_EQ(speedText(1000, 312), "1000 wpm \u00B7 312 effective");
    EXPECT_EQ(speedText(1000, 1000), "1000 wpm \u00B7 1000 effective");  // no grouping
    const auto frames = [](const char* text, std::int64_t chunkSize = 1) {
        return buildFrames(tokenize(text), chunkSize, {});
    };
    // With one word to a frame the lead-in takes the first three words and leaves "four" out.
    EXPECT_EQ(leadInText(frames("One two three four")), "One two three");
    EXPECT_EQ(leadInText(frames("Two frames only.", 2)), "Two frames only.");
    EXPECT_EQ(leadInText(FrameList()), "");
    // Words of a script written without spaces follow one another without one.
    EXPECT_EQ(leadInText(frames("你好。世界和平")), "你好。世界和平");
    EXPECT_EQ(leadInText(frames("Quillmark 读 text")), "Quillmark 读 text");
}

}  // namespace
}  // namespace quillmark
