// A reading built apart from its player: the lead-in's text from the opening words alone, and a
// player that runs its lead-in while its reading is still being built.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.hpp"
#include "engine/ReaderTexts.hpp"
#include "engine/Reading.hpp"

namespace quillmark {
namespace {

// The preview has to give exactly the text that the whole reading would, or the lead-in would
// change under the reader when the reading arrives.
TEST(LeadInPreview, EqualsTheLeadInOfTheWholeReading) {
    const std::string filler(5000, 'a');
    // Two thousand numbered words with a full stop after every seventh, so the text is long but
    // its first sentence ends early, at "word6.".
    const std::string words = [] {
        std::string text;
        for (int i = 0; i < 2000; ++i) {
            text += "word" + std::to_string(i) + (i % 7 == 6 ? ". " : " ");
        }
        return text;
    }();
    // Most of the long texts put something awkward where the opening is cut: a word that runs past
    // it, a long stretch of spaces, a combining accent, bytes that are not valid UTF-8, or no
    // space at all.
    const std::vector<std::string> texts = {
        "",
        "One.",
        "Title\n\nFirst words of the body, then more.",
        "- one\n- two three four five\n\nNext paragraph.",
        words,
        "\u4E2D\u6587\u6587\u672C" + std::string(3000, ' ') + words,
        std::string(9000, 'x') + " tail words here",  // a first word longer than the opening
        std::string(2000, ' ') + "e\u0301" + std::string(6000, 'b'),  // no space to end on
        filler + " and " + words,
        "Bytes \xff\xfe are replaced " + words,
        [] {  // a script written without spaces, cut into words by a dictionary
            std::string text;
            for (int i = 0; i < 400; ++i) {
                text +=
                    "\u6211\u4EEC\u4ECA\u5929\u53BB\u5B66\u6821\u8BFB\u4E66\u3002"
                    "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22";
            }
            return text;
        }(),
        [] {  // more dividers than the opening holds, then the words
            // Dividers give no frame, so the lead-in has to come from the words behind them, which
            // the opening alone does not reach.
            std::string text;
            for (int i = 0; i < 500; ++i) {
                text += "* ";
            }
            return text + "one two three four.";
        }(),
    };
    for (const std::string& text : texts) {
        // The chunk size decides which words share a frame, so the preview has to agree for each
        // of them.
        for (const std::int64_t chunkSize : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << text.substr(0, 40) << " chunk " << chunkSize);
            EXPECT_EQ(leadInPreview(text, chunkSize),
                      leadInText(buildReading(text, chunkSize, 1.0).frames));
        }
    }
}

/// A player handed its reading after a while, as the desktop builds it off the GUI thread.
class BuildingPlayerTest : public PlayerFixture {
  protected:
    /// Frames «One» (200 ms at 300 wpm), «two» (200 ms), «three.» (400 ms).
    static constexpr std::string_view text = "One two three.";

    // Replaces the fixture's player with one that has only its lead-in text and no frames. Chunk
    // size and rhythm are not passed here; they come with the reading, so built() uses the same
    // chunk size of 1 as the preview.
    Player& startBuilding(std::int64_t wpm = 300) {
        player_ = std::make_unique<Player>(Player::Building{leadInPreview(text, 1)}, wpm,
                                           SmartPauseMode::off, false, scheduler_, measurer_);
        return *player_;
    }
    // The parameter hides the member of the same name, so a test can hand over another text than
    // the one previewed.
    static Reading built(std::string_view text) { return buildReading(std::string(text), 1, 1.0); }
};

TEST_F(BuildingPlayerTest, ShowsTheLeadInAtOnceAndItsFirstFrameAt700msWhenBuiltInTime) {
    Player& player = startBuilding();
    EXPECT_TRUE(player.building());
    EXPECT_FALSE(player.frame());
    EXPECT_EQ(player.leadIn(), "One two three.");
    player.play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.isCountingDown());
    advanceMs(300);
    player.complete(built(text));
    EXPECT_FALSE(player.building());
    ASSERT_TRUE(player.frame());
    EXPECT_EQ(frameIndex(), 0);
    EXPECT_TRUE(player.isCountingDown()) << "the lead-in runs its 700 ms";
    // The reading arrives 300 ms into the lead-in, which goes on instead of starting over: 700 -
    // 300 = 400.
    EXPECT_EQ(waitLeftMs(), 400);
    advanceMs(400);
    EXPECT_FALSE(player.isCountingDown());
    EXPECT_EQ(waitLeftMs(), 200);
    // 200 + 200 + 400 = 800 ms for the three frames.
    advanceMs(800);
    EXPECT_TRUE(player.finished());
}

TEST_F(BuildingPlayerTest, TheLeadInLastsUntilALateReadingComes) {
    Player& player = startBuilding();
    player.play();
    advanceMs(5000);
    EXPECT_TRUE(player.isCountingDown());
    EXPECT_TRUE(player.isPlaying());
    // The 700 ms wait has long run out and no new one takes its place, so complete() itself has to
    // start the first frame.
    EXPECT_FALSE(waitLeftMs()) << "nothing to wait on until the reading comes";
    player.complete(built(text));
    EXPECT_FALSE(player.isCountingDown());
    EXPECT_EQ(frameIndex(), 0);
    EXPECT_EQ(waitLeftMs(), 200) << "the first frame has its whole duration from now";
}

TEST_F(BuildingPlayerTest, KeysWhileBuildingActOnTheReadingThatComes) {
    {
        SCOPED_TRACE("paused while built: paused on the first frame");
        // Each block replaces the player, which ends the one before along with its wait. The
        // braces keep the old reference from being used afterwards.
        Player& player = startBuilding();
        player.play();
        // 900 ms is past the 700 ms lead-in, so the pause comes while only the reading is awaited.
        // The second toggle starts frame 0 without another lead-in.
        advanceMs(900);
        player.togglePlayback();
        player.complete(built(text));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(frameIndex(), 0);
        player.togglePlayback();
        EXPECT_EQ(waitLeftMs(), 200);
    }
    {
        SCOPED_TRACE("a speed change while built: the reading comes planned at the new speed");
        Player& player = startBuilding();
        player.play();
        // 300 + 100 = 400, then 400 - 1000 is clamped to 100, and 60000 / 100 gives the 600 ms
        // below.
        player.changeSpeed(100);
        player.changeSpeed(-1000);
        // Without frames the sentence steps have nowhere to go, and they must not move the reading
        // that comes off its first frame.
        player.nextSentence();
        player.previousSentence();
        advanceMs(1000);
        player.complete(built(text));
        EXPECT_EQ(player.wpm(), 100);
        EXPECT_EQ(waitLeftMs(), 600) << "one word at 100 wpm";
        // The player compared with is never played, so it adds no wait to the shared scheduler.
        EXPECT_EQ(player.plannedTotalMs(),
                  Player(text, 100, 1, SmartPauseMode::off, false, 1.0, scheduler_, measurer_)
                      .plannedTotalMs());
    }
    {
        SCOPED_TRACE("restarted while built: a lead-in of its own");
        Player& player = startBuilding();
        player.play();
        advanceMs(2000);
        player.restart();
        EXPECT_TRUE(player.isCountingDown());
        advanceMs(100);
        player.complete(built(text));
        // 700 - 100 = 600, counted from the restart and not from the first play, whose lead-in had
        // run out before.
        EXPECT_EQ(waitLeftMs(), 600);
    }
}

TEST_F(BuildingPlayerTest, AReadingWithoutFramesStopsThePlayback) {
    Player& player = startBuilding();
    player.play();
    advanceMs(900);
    // Dividers alone build a reading without frames, so there is nothing to play and the lead-in
    // ends with the playback.
    player.complete(built(" * * * "));
    EXPECT_FALSE(player.frame());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isCountingDown());
    EXPECT_FALSE(waitLeftMs());
    // The first reading counts as handed over even though it was empty, so this one is ignored.
    player.complete(built(text));
    EXPECT_FALSE(player.frame()) << "a reading is handed over once";
}

}  // namespace
}  // namespace quillmark
