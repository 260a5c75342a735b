// The offer to resume a reading where it stopped: it holds the lead-in until Space takes it or
// Return turns it down, and anything else that moves the reading withdraws it.

#include <gtest/gtest.h>

#include <string>

#include "engine/ReaderKeyAction.hpp"
#include "engine/ReaderTexts.hpp"
#include "engine/Reading.hpp"
#include "shell/ReaderTexts.hpp"
#include "tests/engine/PlayerFixture.hpp"

namespace quillmark {
namespace {

/// Twenty frames of one word each, at 300 wpm 200 ms a frame.
std::string twentyWords() {
    // Each word carries a trailing space, and the last one adds no frame: the tests below count on
    // exactly twenty, with 19 as the last index.
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        text += "word" + std::to_string(i) + " ";
    }
    return text;
}

class ResumeOffer : public PlayerFixture {
  protected:
    void press(std::uint16_t key) {
        // What a key does depends on whether the reading has finished, so that state is read at
        // the moment of the press. The press goes to whatever player_ holds then.
        performReaderKeyAction(*player_, readerKeyAction(key, player_->finished()));
    }
};

TEST_F(ResumeOffer, TheLeadInLastsUntilSpaceTakesTheOffer) {
    Player& player = read(twentyWords());
    player.offerResume(10);
    player.play();
    // A lead-in without an offer lasts 700 ms, as the next test shows, so after a minute only the
    // offer can still be holding it.
    advanceMs(60'000);
    EXPECT_TRUE(player.isCountingDown()) << "the offer holds the lead-in";
    EXPECT_EQ(frameIndex(), 0);
    // The percentage is the offered frame over the frame count: 10 of 20 gives 50.
    EXPECT_EQ(leadInShown(player), "Resume at 50 %");

    press(virtualKeySpace);
    EXPECT_EQ(frameIndex(), 10);
    EXPECT_FALSE(player.resumeOffer());
    EXPECT_FALSE(player.isCountingDown());
    EXPECT_TRUE(player.isPlaying());
    // Had a lead-in been started or left running, up to 700 ms would come on top of the frame's
    // own 200.
    EXPECT_EQ(waitLeftMs(), 200) << "the frame is timed at once, without the rest of a lead-in";
    // With the offer gone, the lead-in text goes back to the opening words of the reading, even
    // though it now stands at frame 10.
    EXPECT_EQ(leadInShown(player), "word1 word2 word3");
}

TEST_F(ResumeOffer, ReturnTurnsTheOfferDownAndStartsOverWithTheLeadIn) {
    Player& player = read(twentyWords());
    player.offerResume(10);
    player.play();
    advanceMs(5'000);
    press(virtualKeyReturn);
    EXPECT_FALSE(player.resumeOffer());
    EXPECT_EQ(frameIndex(), 0);
    EXPECT_TRUE(player.isCountingDown());
    // Five seconds have already gone by, yet the full 700 ms lie ahead: the lead-in counts from
    // the refusal, not from play().
    EXPECT_EQ(waitLeftMs(), 700);
    // The lead-in takes 700 ms and frame 0 its 200, so at 900 ms frame 1 has just come up.
    advanceMs(700 + 200);
    EXPECT_EQ(frameIndex(), 1);
}

TEST_F(ResumeOffer, AnOfferOutsideTheReadingOrAfterItsStartIsIgnored) {
    // With twenty frames an offer must lie in 1 to 19. Index 0 is the start itself, where there is
    // nothing to resume, and 20 is one past the last frame.
    for (const std::int64_t index : {-1, 0, 20, 21}) {
        SCOPED_TRACE(index);
        Player& player = read(twentyWords());
        player.offerResume(index);
        EXPECT_FALSE(player.resumeOffer());
    }
    Player& started = read(twentyWords());
    started.play();
    started.offerResume(5);
    EXPECT_EQ(started.resumeOffer(), 5) << "still in the lead-in";
    Player& past = read(twentyWords());
    past.play();
    // The lead-in ends at 700 ms and frame 0 at 900, so at 1000 ms the reading has moved on and
    // the offer comes too late.
    advanceMs(1000);
    past.offerResume(5);
    EXPECT_FALSE(past.resumeOffer()) << "past the lead-in";

    // A reading still being built takes the offer, and drops it once built if out of range.
    player_ = std::make_unique<Player>(Player::Building{"word1 word2"}, 300, SmartPauseMode::off,
                                       false, scheduler_, measurer_);
    player_->play();
    // The number of frames isn't known during building, so 50 can't be turned down yet.
    player_->offerResume(50);
    EXPECT_EQ(leadInShown(*player_), "word1 word2") << "the offer shows once it is built";
    // The finished reading has twenty frames, which puts the offered 50 out of range.
    player_->complete(buildReading(twentyWords(), 1, 1.0));
    EXPECT_FALSE(player_->resumeOffer());
    player_ = std::make_unique<Player>(Player::Building{"word1 word2"}, 300, SmartPauseMode::off,
                                       false, scheduler_, measurer_);
    player_->play();
    player_->offerResume(5);
    // The offer has to outlast a build that takes far longer than a lead-in, here five seconds of
    // virtual time.
    advanceMs(5000);
    player_->complete(buildReading(twentyWords(), 1, 1.0));
    // Only now is there a frame count to work the percentage out from: 5 of 20 is 25.
    EXPECT_EQ(leadInShown(*player_), "Resume at 25 %");
    EXPECT_TRUE(player_->isCountingDown()) << "the built reading waits on the answer";
}

TEST_F(ResumeOffer, MovingTheReadingOtherwiseWithdrawsTheOffer) {
    // Right during the offer: on to the next sentence, the offer gone.
    Player& moved = read("One sentence here. Another sentence there. " + twentyWords());
    moved.offerResume(8);
    moved.play();
    moved.nextSentence();
    EXPECT_FALSE(moved.resumeOffer());
    // The first sentence fills frames 0 to 2, its full stop sharing a frame with the last word, so
    // the second one starts at 3. The offered 8 plays no part.
    EXPECT_EQ(frameIndex(), 3);

    // Paused during the offer and played again: the reading goes on from its first frame.
    Player& again = read(twentyWords());
    again.offerResume(8);
    again.play();
    again.pause();
    again.play();
    EXPECT_FALSE(again.resumeOffer());
    EXPECT_EQ(frameIndex(), 0);
    // Playing again after a pause times the frame at once: 200 ms are left, not the 700 of a new
    // lead-in.
    EXPECT_EQ(waitLeftMs(), 200);
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

class SectionTitles : public PlayerFixture {};

TEST_F(SectionTitles, EachFrameKnowsTheTitleOfItsSection) {
    const std::string text =
        "Preface words.\n\nChapter One\n\nFirst words.\n\nChapter Two\n\nLast.";
    TextStructure structure;
    // A section runs from its offset to the next section's offset. The preface lies before the
    // first one and so has no title, while a section that starts at the end of the text covers no
    // frame.
    structure.sections = {{text.find("Chapter One"), "Chapter One"},
                          {text.find("Chapter Two"), "Chapter Two"},
                          {text.size(), "Nothing after it"}};
    // Two words a frame let each heading fill a frame of its own, so every title can be checked on
    // the heading as well as on the text below it.
    player_ = std::make_unique<Player>(text, 300, 2, SmartPauseMode::off, false, 1.0, scheduler_,
                                       measurer_, structure);
    std::vector<std::string> titles;
    for (const Frame& frame : player_->frames()) {
        titles.push_back(frame.text + ": " + std::string(player_->sectionTitle(frame.index)));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Preface words.: ", "Chapter One: Chapter One",
                                                "First words.: Chapter One",
                                                "Chapter Two: Chapter Two", "Last.: Chapter Two"}));
    EXPECT_EQ(read(text).sectionTitle(0), "") << "a text without structure has no sections";
}

}  // namespace
}  // namespace quillmark
