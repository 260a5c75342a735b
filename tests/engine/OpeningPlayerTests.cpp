// A player handed the reading of its text's opening first, then the whole: it plays the opening
// as part of the estimated whole and goes on into the rest once it is there.

#include <gtest/gtest.h>

#include <string>

#include "engine/ReaderKeyAction.hpp"
#include "engine/Reading.hpp"
#include "shell/ReaderTexts.hpp"
#include "tests/engine/PlayerFixture.hpp"

namespace quillmark {
namespace {

/// `count` frames of one word each, at 300 wpm 200 ms a frame; with `sentences`, each word a
/// sentence of its own.
std::string words(int count, bool sentences = false) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "word" + std::to_string(i) + (sentences ? ". " : " ");
    }
    return text;
}

// Builds its player with no text at all and hands over the readings later, in the order a test
// needs. The opening and the whole come from the same word generator, so the first ten frames
// agree and an index means the same word in both.
class OpeningPlayer : public PlayerFixture {
  protected:
    /// A player of the first ten of twenty frames, said to be half of the whole.
    Player& startWithOpening(std::optional<std::int64_t> offer = std::nullopt,
                             bool sentences = false) {
        player_ = std::make_unique<Player>(Player::Building{}, 300, SmartPauseMode::off, false,
                                           scheduler_, measurer_);
        // The offer and play come before any frame exists, so both have to hold until the opening
        // arrives.
        if (offer) {
            player_->offerResume(*offer);
        }
        player_->play();
        player_->completeOpening(buildReading(words(10, sentences), 1, 1.0), 0.5);
        return *player_;
    }
    void completeWhole(bool sentences = false) {
        player_->complete(buildReading(words(20, sentences), 1, 1.0));
    }
    void press(std::uint16_t key) {
        // What a key does depends on whether the reading has finished, so that is asked at the
        // moment of the press.
        performReaderKeyAction(*player_, readerKeyAction(key, player_->finished()));
    }
};

TEST_F(OpeningPlayer, ProgressSeekAndTimeLeftCountOnTheEstimatedWhole) {
    // A second player with all twenty frames gives the expected times. The lambda moves it to the
    // frame in question before asking.
    const auto whole = make(words(20, true), {});
    const auto wholeTimeLeftAt = [&whole](std::int64_t index) {
        whole->jump(index);
        return whole->timeLeftMs();
    };
    // One sentence per word makes each frame a sentence start, so a seek lands on the exact frame
    // instead of going back to 0.
    Player& player = startWithOpening(std::nullopt, true);
    ASSERT_TRUE(player.partial());
    EXPECT_EQ(player.frames().size(), 10U);
    advanceMs(700);
    EXPECT_EQ(frameIndex(), 0) << "the lead-in, then the first frame";
    EXPECT_FALSE(player.isCountingDown());
    // Ten frames of 400 ms (200 for the word, 200 for the sentence end) are said to be half, so
    // 8000 ms are left in all.
    EXPECT_EQ(player.timeLeftMs(), wholeTimeLeftAt(0)) << "the whole's, at the opening's pace";

    // Progress counts on 10 / 0.5 = 20 frames: 5 / 20 is 0.25, and a seek to 0.2 goes to frame 4.
    // A seek to 0.9 would be frame 18, which isn't there yet, so it stops at 9.
    player.jump(5);
    EXPECT_DOUBLE_EQ(player.progress(), 0.25);
    player.seek(0.2);
    EXPECT_EQ(frameIndex(), 4);
    player.seek(0.9);
    EXPECT_EQ(frameIndex(), 9) << "a place past the opening seeks its end";
    EXPECT_LT(player.progress(), 1.0);

    completeWhole(true);
    EXPECT_FALSE(player.partial());
    EXPECT_EQ(frameIndex(), 9) << "the frame on screen keeps its place";
    EXPECT_DOUBLE_EQ(player.progress(), 9.0 / 20);
    EXPECT_EQ(player.timeLeftMs(), wholeTimeLeftAt(9));
    player.seek(0.75);
    EXPECT_EQ(frameIndex(), 15);
}

TEST_F(OpeningPlayer, TheReadingWaitsOnTheOpeningsLastFrameAndGoesOnIntoTheRest) {
    Player& player = startWithOpening();
    // 700 for the lead-in, 10 × 200 for the opening and 5000 of waiting.
    advanceMs(7700);  // the lead-in, the opening and five seconds more
    EXPECT_EQ(frameIndex(), 9) << "the last frame stays while the rest is extracted";
    EXPECT_FALSE(player.finished());
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(waitLeftMs()) << "no loop spins meanwhile";

    // Frame 9 has long had its time, so the move to frame 10 happens inside this call, without the
    // clock advancing.
    completeWhole();
    EXPECT_EQ(frameIndex(), 10) << "on at once to the next frame";
    EXPECT_EQ(waitLeftMs(), 200);
    advanceMs(2000);  // the ten frames of the rest
    EXPECT_TRUE(player.finished()) << "through to the end of the whole";
    EXPECT_DOUBLE_EQ(player.progress(), 1.0);
    // A second hand-over must change nothing, or a finished reading would start moving again.
    completeWhole();
    EXPECT_TRUE(player.finished()) << "the whole is handed over once";
}

TEST_F(OpeningPlayer, AnOfferPastTheOpeningWaitsForItsFrameOnceTaken) {
    {
        SCOPED_TRACE("taken: on at the frame as soon as it is there");
        // Frame 15 of the estimated twenty gives the 75 % in the text. Each block makes a new
        // player_, so a reference from an earlier block must not be used after it.
        Player& player = startWithOpening(15);
        EXPECT_EQ(player.resumeOffer(), 15) << "kept, though past the opening";
        EXPECT_EQ(leadInShown(player), "Resume at 75 %");
        press(virtualKeySpace);
        // Far longer than the 700 ms lead-in, which nevertheless can't end until frame 15 exists.
        advanceMs(3000);
        EXPECT_EQ(frameIndex(), 0);
        EXPECT_TRUE(player.isCountingDown()) << "the lead-in waits for the frame";
        completeWhole();
        EXPECT_EQ(frameIndex(), 15);
        EXPECT_FALSE(player.isCountingDown());
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(waitLeftMs(), 200);
    }
    {
        SCOPED_TRACE("within the opening: taken at once");
        Player& player = startWithOpening(5);
        press(virtualKeySpace);
        EXPECT_EQ(frameIndex(), 5);
        EXPECT_FALSE(player.isCountingDown());
    }
    {
        SCOPED_TRACE("past the whole: dropped once the whole is there, and the reading starts");
        // No key is pressed here. Frame 25 is past the estimate too, but the offer can only be
        // ruled out when the real length of twenty frames is known.
        Player& player = startWithOpening(25);
        advanceMs(3000);
        EXPECT_TRUE(player.isCountingDown());
        completeWhole();
        EXPECT_FALSE(player.resumeOffer());
        EXPECT_FALSE(player.isCountingDown());
        EXPECT_EQ(frameIndex(), 0);
        EXPECT_EQ(waitLeftMs(), 200);
    }
    {
        SCOPED_TRACE("taken while nothing is built yet");
        player_ = std::make_unique<Player>(Player::Building{}, 300, SmartPauseMode::off, false,
                                           scheduler_, measurer_);
        player_->offerResume(12);
        player_->play();
        // Taken with neither opening nor whole there. The choice has to be remembered until the
        // whole arrives, which then starts at frame 12.
        press(virtualKeySpace);
        player_->complete(buildReading(words(20), 1, 1.0));
        EXPECT_EQ(frameIndex(), 12);
        EXPECT_TRUE(player_->isPlaying());
    }
}

}  // namespace
}  // namespace quillmark
