/*
 * Drives a player over short texts on virtual time and compares what it shows, reports and waits
 * for with values worked out by hand. A test puts a text into the fixture's player, calls its
 * controls, moves the clock with advanceMs and then reads the player or its one pending wait. The
 * state table builds whole scenarios out of stored steps, with a new player for each row, while
 * the other tests follow one behaviour at a time. At 300 wpm a plain word lasts 60000 / 300 = 200
 * ms, and most expected times build on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "PlayerFixture.hpp"
#include "tests/support/TokenStrings.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

/// Frames «One» (200 ms at 300 wpm), «two» (200 ms), «three.» (400 ms). Played from t = 0: the
/// lead-in ends at 700, frame 1 shows at 900, frame 2 at 1100, the reading finishes at 1500.
constexpr std::string_view threeFrames = "One two three.";

// A snapshot of the player's visible state, so that one comparison checks a whole row. The fields
// are filled by position, both in state() and in the table. The four bools in a row would swap
// without a compiler error, so a moved or added field needs every initializer changed with it.
struct State {
    bool isPlaying = false;
    bool isCountingDown = false;
    bool finished = false;
    bool hasStarted = false;
    std::int64_t frame = 0;
    double progress = 0.0;
    std::optional<long long> waitLeftMs;  ///< the loop's pending wait, none without a loop

    // Compares progress exactly, without a tolerance. The table therefore writes it as a division
    // such as 1.0 / 3 and not as a rounded decimal.
    bool operator==(const State&) const = default;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
void PrintTo(const State& s, std::ostream* os) {
    *os << "{playing " << s.isPlaying << " countingDown " << s.isCountingDown << " finished "
        << s.finished << " started " << s.hasStarted << " frame " << s.frame << " progress "
        << s.progress << " wait " << (s.waitLeftMs ? std::to_string(*s.waitLeftMs) : "none") << "}";
}

class PlayerStateTest : public PlayerFixture {
  protected:
    // Needs a player from read() first, as player_ is dereferenced unchecked. waitLeftMs() also
    // fails the test when more than one wait is pending, so each snapshot checks for a doubled
    // loop too.
    State state() const {
        return {player_->isPlaying(), player_->isCountingDown(),
                player_->finished(),  player_->hasStarted(),
                frameIndex(),         player_->progress(),
                waitLeftMs()};
    }
};

TEST_F(PlayerStateTest, EveryStateAndTransition) {
    using Step = std::function<void()>;
    // The steps look player_ up when they run, not when they are made, so the same objects act on
    // whichever player the current row has put there.
    const Step play = [this] { player_->play(); };
    const Step pause = [this] { player_->pause(); };
    const Step restart = [this] { player_->restart(); };
    const Step toggle = [this] { player_->togglePlayback(); };
    // ms and i are captured by value because the returned step outlives the call that made it.
    const auto wait = [this](long long ms) { return Step([this, ms] { advanceMs(ms); }); };
    const auto jump = [this](std::int64_t i) { return Step([this, i] { player_->jump(i); }); };

    const State ready{false, false, false, false, 0, 0.0, std::nullopt};
    const State leadInOnFirst{true, true, false, true, 0, 0.0, 700};
    // A finished reading keeps its last frame, index 2, with progress 1.0. While that frame is
    // still being read progress is 2 / 3, since only the frames already passed count.
    const State finished{false, false, true, true, 2, 1.0, std::nullopt};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        State expected;
    };
    // The waits are chosen to tell outcomes apart. 1000 ms is 100 ms into frame 1, so a wait of
    // 200 after resuming proves that the frame starts over instead of using up its last 100 ms.
    // 800 ms is 100 ms into frame 0, so the 100 left after the two ignored jumps proves that they
    // did not time the frame again.
    const Case cases[] = {
        {"ready", {}, ready},
        {"ready, play: lead-in", {play}, leadInOnFirst},
        {"lead-in, 700 ms pass: playing, first frame timed from then",
         {play, wait(700)},
         {true, false, false, true, 0, 0.0, 200}},
        {"lead-in, pause: paused",
         {play, wait(300), pause},
         {false, false, false, true, 0, 0.0, std::nullopt}},
        {"paused in the lead-in, play: no second lead-in, full first frame",
         {play, wait(300), pause, wait(1000), play},
         {true, false, false, true, 0, 0.0, 200}},
        {"playing, a frame passes: next frame",
         {play, wait(900)},
         {true, false, false, true, 1, 1.0 / 3, 200}},
        {"playing, the last frame passes: finished", {play, wait(1500)}, finished},
        {"playing, pause: paused",
         {play, wait(1000), pause},
         {false, false, false, true, 1, 1.0 / 3, std::nullopt}},
        {"paused, play: current frame timed afresh",
         {play, wait(1000), pause, wait(5000), play},
         {true, false, false, true, 1, 1.0 / 3, 200}},
        {"finished, play: ignored", {play, wait(1500), play}, finished},
        {"playing, restart: lead-in on frame 0", {play, wait(1000), restart}, leadInOnFirst},
        {"lead-in, restart: lead-in again", {play, wait(300), restart}, leadInOnFirst},
        {"paused, restart: lead-in on frame 0", {play, wait(1000), pause, restart}, leadInOnFirst},
        {"finished, restart: lead-in on frame 0", {play, wait(1500), restart}, leadInOnFirst},
        {"ready, restart: lead-in on frame 0", {restart}, leadInOnFirst},
        {"playing, jump: new frame, no lead-in, full duration",
         {play, wait(800), jump(2)},
         {true, false, false, true, 2, 2.0 / 3, 400}},
        {"lead-in, jump: the lead-in is over, new frame timed",
         {play, wait(300), jump(1)},
         {true, false, false, true, 1, 1.0 / 3, 200}},
        {"paused, jump: paused on the new frame",
         {play, wait(800), pause, jump(2)},
         {false, false, false, true, 2, 2.0 / 3, std::nullopt}},
        {"finished, jump: paused, finished cleared",
         {play, wait(1500), jump(0)},
         {false, false, false, true, 0, 0.0, std::nullopt}},
        {"ready, jump: still ready on the new frame",
         {jump(1)},
         {false, false, false, false, 1, 1.0 / 3, std::nullopt}},
        {"jump outside the frames: ignored, wait untouched",
         {play, wait(800), jump(3), jump(-1)},
         {true, false, false, true, 0, 0.0, 100}},
        {"ready, toggle: lead-in", {toggle}, leadInOnFirst},
        {"playing, toggle: paused",
         {play, wait(1000), toggle},
         {false, false, false, true, 1, 1.0 / 3, std::nullopt}},
        {"paused, toggle: playing",
         {play, wait(1000), pause, toggle},
         {true, false, false, true, 1, 1.0 / 3, 200}},
        {"finished, toggle: restarted with a lead-in", {play, wait(1500), toggle}, leadInOnFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new player but the clock runs on from the row before, which does not
        // matter because the expected waits are relative. The replaced player has to take its
        // pending wait with it, or the snapshot would find two.
        read(threeFrames);
        for (const Step& step : c.steps) {
            step();
        }
        EXPECT_EQ(state(), c.expected);
    }
}

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, EmptyTextHasNoFrameAndIgnoresPlayback) {
    // Nothing at all, white space alone and dividers alone each leave no word to show, so there is
    // no frame.
    for (const char* text : {"", "  \n\t ", "* * *"}) {
        SCOPED_TRACE(text);
        Player& player = read(text);
        player.play();
        player.togglePlayback();
        player.pause();
        player.restart();
        player.nextSentence();
        player.previousSentence();
        advanceMs(10000);
        EXPECT_FALSE(player.frame());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.finished());
        EXPECT_EQ(player.progress(), 0.0);
        EXPECT_EQ(scheduler_.pendingCount(), 0u);
        EXPECT_EQ(player.plannedTotalMs(), 0);
        // With no planned time to divide by, the effective speed is the set speed.
        EXPECT_EQ(player.effectiveWpm(), 300);
    }
}

TEST_F(PlayerTest, OneFrameTextFinishesAfterLeadInAndItsDuration) {
    Player& player = read("Hello.");
    player.play();
    // Goes to 1 ms before each edge and then onto it. The lead-in ends at 700 and the reading at
    // 700 + 400 = 1100, neither of them a millisecond early.
    advanceMs(699);
    EXPECT_TRUE(player.isCountingDown());
    advanceMs(1);
    EXPECT_FALSE(player.isCountingDown());
    advanceMs(399);
    EXPECT_FALSE(player.finished());
    advanceMs(1);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.progress(), 1.0);
    // The last frame stays on show after the finish.
    ASSERT_TRUE(player.frame());
    EXPECT_EQ(player.frame()->text, "Hello.");
}

TEST_F(PlayerTest, TwoQuickPlaysStartOneLoop) {
    Player& player = read(threeFrames);
    std::vector<std::pair<std::int64_t, long long>> shown;  // frame index, time in ms
    // Frame 0 is in place before this observer is added, so only the changes to frames 1 and 2 are
    // recorded.
    player.addObserver([&](const PlayerChange& change) {
        if (change.field == PlayerField::frame) {
            const auto now =
                std::chrono::duration_cast<std::chrono::milliseconds>(scheduler_.now());
            shown.emplace_back(std::get<std::optional<Frame>>(change.value)->index, now.count());
        }
    });
    player.play();
    player.play();
    EXPECT_EQ(scheduler_.pendingCount(), 1u);
    // One long step still runs each wait at its own due time, so the observer reads 900 and 1100
    // from the clock and not 5000. A second loop would add entries or shift these times.
    advanceMs(5000);
    EXPECT_EQ(shown, (std::vector<std::pair<std::int64_t, long long>>{{1, 900}, {2, 1100}}));
    EXPECT_TRUE(player.finished());
}

TEST_F(PlayerTest, SpeedChangeDuringAWaitTimesOnlyTheNextFrame) {
    Player& player = read(threeFrames);
    player.play();
    advanceMs(800);  // frame 0 is due at 900
    player.changeSpeed(100);
    // The wait under way keeps its end, 900 - 800 = 100, although the speed is already 400 wpm.
    // The next frame is the first to use it, with 60000 / 400 = 150 ms.
    EXPECT_EQ(waitLeftMs(), 100);
    advanceMs(100);
    EXPECT_EQ(frameIndex(), 1);
    EXPECT_EQ(waitLeftMs(), 150) << "400 wpm";
}

TEST_F(PlayerTest, PlayingTimeRunsOnTheSchedulerClockAndExcludesPauses) {
    Player& player = read(threeFrames);
    player.play();
    EXPECT_EQ(player.playStartedAt(), scheduler_.now());
    advanceMs(1000);
    player.pause();
    // The lead-in counts as playing time: of this second 700 ms were lead-in and only 300 ms
    // showed running frames.
    EXPECT_DOUBLE_EQ(player.elapsed(), 1.0);
    // Pausing moves the running stretch into elapsed() and clears its start. A start left in place
    // would let the next 60 seconds count as playing.
    EXPECT_FALSE(player.playStartedAt());
    advanceMs(60000);
    EXPECT_DOUBLE_EQ(player.readingTimeSeconds(), 1.0);
    player.play();
    advanceMs(250);
    // readingTimeSeconds() adds the stretch still running to the ones already closed, 1.0 + 0.25.
    EXPECT_DOUBLE_EQ(player.readingTimeSeconds(), 1.25);
    player.restart();
    EXPECT_DOUBLE_EQ(player.elapsed(), 0.0);
    EXPECT_DOUBLE_EQ(player.readingTimeSeconds(), 0.0);
}

TEST_F(PlayerTest, EaseInFollowsPlayingTimeNotIdleTime) {
    Player& player = read("one two three four five six", {.speedRamp = true});
    player.play();
    // The ease-in starts at 0.6 of the set speed, so a 200 ms word would take about 333 ms at this
    // point.
    EXPECT_DOUBLE_EQ(player.rampFactor(), 1.0 / 0.6);
    advanceMs(700);
    // 323 is about 1.615 times 200, a little below the starting 333, because the ease-in has
    // already moved on during the 700 ms lead-in.
    EXPECT_EQ(waitLeftMs(), 323) << "word time stretched at 0.7 s of playing";
    player.pause();
    advanceMs(60000);
    player.play();
    // Resuming brings no lead-in, so playing time still stands at 0.7 s and the wait is the same.
    EXPECT_EQ(waitLeftMs(), 323) << "paused time does not count";
    // With false the duration leaves the ease-in out, which gives the plain 200 ms even while the
    // loop waits 323.
    EXPECT_EQ(player.frameDurationMs(0, false), 200);
    player.restart();
    advanceMs(700);
    EXPECT_EQ(waitLeftMs(), 323) << "restart starts the ease-in over";
}

TEST_F(PlayerTest, ObserversHearEachChangeBeforeItWithTheNewValue) {
    Player& player = read(threeFrames);
    std::vector<std::string> heard;
    // A notification comes ahead of the write, so the player still holds the old value here and
    // the new one is only in change.value. An observer that reads the player instead sees stale
    // state.
    const auto token = player.addObserver([&](const PlayerChange& change) {
        switch (change.field) {
            case PlayerField::isPlaying:
                heard.push_back("isPlaying " + std::to_string(std::get<bool>(change.value)) +
                                " was " + std::to_string(player.isPlaying()));
                break;
            case PlayerField::isCountingDown:
                heard.push_back("isCountingDown " + std::to_string(std::get<bool>(change.value)));
                break;
            case PlayerField::wpm:
                heard.push_back("wpm " + std::to_string(std::get<std::int64_t>(change.value)) +
                                " was " + std::to_string(player.wpm()));
                break;
            case PlayerField::frame:
                // Both frames are dereferenced unchecked, which needs a reading that has a frame
                // before and after the change.
                heard.push_back("frame " + std::get<std::optional<Frame>>(change.value)->text +
                                " was " + player.frame()->text);
                break;
            case PlayerField::progress:
                heard.push_back("progress " + std::to_string(std::get<double>(change.value)));
                break;
            case PlayerField::finished:
                heard.push_back("finished " + std::to_string(std::get<bool>(change.value)));
                break;
        }
    });
    player.play();
    player.changeSpeed(-25);
    player.jump(2);
    // The order is part of what is checked: play reports isPlaying before isCountingDown, and a
    // jump in the lead-in reports the lead-in's end last. "finished 0" is heard although finished
    // was false already, so a notification does not prove that a value differs. std::to_string
    // prints 2 / 3 with six decimals.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"isPlaying 1 was 0", "isCountingDown 1", "wpm 275 was 300",
                                        "frame three. was One", "finished 0", "progress 0.666667",
                                        "isCountingDown 0"}));
    heard.clear();
    player.removeObserver(token);
    // The pause changes isPlaying, so an observer still registered would have heard it.
    player.pause();
    EXPECT_TRUE(heard.empty());
}

TEST_F(PlayerTest, AnObserverMayRemoveAnotherDuringANotification) {
    Player& player = read(threeFrames);
    int secondCalls = 0;
    Player::ObserverToken second = 0;
    // second is captured by reference, so this observer sees the token assigned on the next line,
    // before play sends the first notification.
    player.addObserver([&](const PlayerChange&) { player.removeObserver(second); });
    second = player.addObserver([&](const PlayerChange&) { ++secondCalls; });
    player.play();
    player.pause();
    // The removal happens inside the first notification and holds for that same round: the second
    // observer is not called even once.
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(PlayerTest, ConstructionBoundsSpeedAndChunkSize) {
    struct Case {
        std::int64_t wpm, chunkSize, expectedWpm, expectedChunkSize;
    };
    // Speed is held between 100 and 1000 and the chunk size to at least 1, so zero and negative
    // sizes both become 1.
    const Case cases[] = {
        {350, 1, 350, 1}, {50, 2, 100, 2},   {5000, 3, 1000, 3},
        {350, 0, 350, 1}, {350, -5, 350, 1}, {std::numeric_limits<std::int64_t>::min(), 1, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " " << c.chunkSize);
        const Player& player = read(threeFrames, {.wpm = c.wpm, .chunkSize = c.chunkSize});
        EXPECT_EQ(player.wpm(), c.expectedWpm);
        EXPECT_EQ(player.chunkSize(), c.expectedChunkSize);
    }
}

TEST_F(PlayerTest, BuildsFramesWithoutAParagraphEndAtTheEndOfTheText) {
    // With three words to a frame there would be room for "Second" after "First one.", but the
    // paragraph end closes that frame at two words.
    const Player& player = read("First one.\n\nSecond two.", {.chunkSize = 3});
    ASSERT_EQ(player.frames().size(), 2u);
    EXPECT_TRUE(player.frames()[0].endsParagraph);
    EXPECT_FALSE(player.frames()[1].endsParagraph);
    EXPECT_EQ(tokenStrings(player.tokens()), tokenStrings(tokenize("First one.\n\nSecond two.")));
    EXPECT_EQ(player.wordCount(), 4);
    // The first frame is on show from construction on, before any play.
    EXPECT_EQ(player.frame(), player.frames()[0]);
}

TEST_F(PlayerTest, TotalsCountEveryRoundedWord) {
    const Player& player = read("one two three four five six seven", {.wpm = 350});
    // 60000 / 350 is 171.43, rounded to 171 for each word, so seven words make 1197 ms. Rounding
    // only the sum would give 1200.
    EXPECT_EQ(player.plannedTotalMs(), 7 * 171);
    // Taken from the rounded total: 7 * 60000 / 1197 is 350.9, which rounds to 351. The effective
    // speed can thus come out above the set one.
    EXPECT_EQ(player.effectiveWpm(), 351);
}

TEST_F(PlayerTest, ChangeSpeedClampsReportsEveryRequestAndReplans) {
    struct Case {
        std::int64_t start, delta, expected;
    };
    // 350 plus the largest int64 does not fit in an int64, so the bounds have to hold without that
    // sum being formed.
    const Case cases[] = {
        {990, 25, 1000},
        {1000, 25, 1000},
        {110, -25, 100},
        {350, 25, 375},
        {350, std::numeric_limits<std::int64_t>::max(), 1000},
        {350, std::numeric_limits<std::int64_t>::min(), 100},
    };
    const std::string text =
        "Why does this matter? It matters because time is short. "
        "However, the reader decides.\n\nA new paragraph starts here.";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
        Player& player = read(text, {.wpm = c.start, .mode = SmartPauseMode::deep});
        std::vector<std::int64_t> reported;
        int wpmNotifications = 0;
        player.setOnWpmChange([&](std::int64_t wpm) { reported.push_back(wpm); });
        player.addObserver([&](const PlayerChange& change) {
            wpmNotifications += change.field == PlayerField::wpm ? 1 : 0;
        });
        player.changeSpeed(c.delta);
        EXPECT_EQ(player.wpm(), c.expected);
        // Each request is reported once, with the clamped speed and not the requested one, even
        // where 1000 + 25 stays at 1000.
        EXPECT_EQ(reported, std::vector<std::int64_t>{c.expected});
        EXPECT_EQ(wpmNotifications, 1) << "written even when the clamp keeps it";
        EXPECT_EQ(player.plan(),
                  make(text, {.wpm = c.expected, .mode = SmartPauseMode::deep})->plan());
    }
}

/// A speed change replans from the kept candidates; the result must be what a player built
/// from scratch at the new speed has.
TEST_F(PlayerTest, SpeedChangeEqualsAFullRebuild) {
    const std::string text =
        "Chapter One\n\nWhat is a pause? A pause is a short stop in reading. It gives the mind "
        "time to settle, and it marks the structure of the text. However, too many pauses slow "
        "the reader down; therefore the planner keeps a budget.\n\n- first item\n- second item\n"
        "\nIn short, the key point is this: pauses help, but only in moderation.";
    for (const SmartPauseMode mode : allSmartPauseModes()) {
        for (const std::int64_t chunkSize : {1, 3}) {
            SCOPED_TRACE(testing::Message() << rawValue(mode) << " chunk " << chunkSize);
            Player& player = read(text, {.wpm = 350, .chunkSize = chunkSize, .mode = mode});
            const auto tokens = tokenize(text);
            // The speeds run 350, 100, 500, 525, 1000 (1125 clamped) and 100. They follow one
            // another on the same player, so an error carried from one replan into the next would
            // show.
            for (const std::int64_t delta : {-250, 400, 25, 600, -1000}) {
                player.changeSpeed(delta);
                // This plan is made straight from the tokens, without a player, so the check does
                // not rest on two players agreeing in the same mistake.
                const SmartPausePlan fullPlan(resolveCandidates(detectCandidates(tokens)),
                                              static_cast<std::int64_t>(tokens.size()), mode,
                                              player.wpm(), 0);
                EXPECT_EQ(player.plan(), fullPlan);

                const auto fresh =
                    make(text, {.wpm = player.wpm(), .chunkSize = chunkSize, .mode = mode});
                EXPECT_EQ(player.plannedTotalMs(), fresh->plannedTotalMs());
                EXPECT_EQ(player.effectiveWpm(), fresh->effectiveWpm());
                for (std::int64_t i = 0; i < static_cast<std::int64_t>(fresh->frames().size());
                     ++i) {
                    EXPECT_EQ(player.frameDurationMs(i, false), fresh->frameDurationMs(i, false));
                }
            }
        }
    }
}

TEST_F(PlayerTest, FrameDurationIsZeroOutsideTheFrames) {
    const Player& player = read(threeFrames);
    // Three frames have the indexes 0 to 2, so -1 and 3 are the nearest ones outside.
    EXPECT_EQ(player.frameDurationMs(-1, true), 0);
    EXPECT_EQ(player.frameDurationMs(3, false), 0);
    EXPECT_EQ(player.frameDurationMs(2, false), 400);
}

TEST_F(PlayerTest, DestroyingAPlayingPlayerLeavesNoCallbackBehind) {
    read(threeFrames).play();
    // 800 ms falls inside frame 0, so a wait is pending when the player goes. The scheduler lives
    // on, and the destructor has to cancel that wait there.
    advanceMs(800);
    player_.reset();
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
    advanceMs(5000);  // AddressSanitizer would catch a callback into the destroyed player
}

}  // namespace
}  // namespace quillmark
