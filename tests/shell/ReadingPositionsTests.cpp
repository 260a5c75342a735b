// Coming back to a long reading, on virtual time with the positions file in a temporary state
// folder: stopped at 42 %, the same text opened again resumes on the same frame; a changed text,
// or the same text from another file, does not; the file never holds the text.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ReaderKeyAction.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryPositionStore.hpp"
#include "platform/xdg/JsonPositionStore.hpp"
#include "shell/ReadingPositions.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

/// `words` words in sentences of ten, each word its own ("marigold17"), so that any of them
/// found in the positions file would be the text leaking into it.
std::string longText(int words, const std::string& stem = "marigold") {
    std::string text;
    for (int i = 1; i <= words; ++i) {
        text += stem + std::to_string(i) + (i % 10 == 0 ? ". " : " ");
    }
    return text;
}

class ReadingPositions : public ::testing::Test {
  protected:
    std::unique_ptr<Player> open(const std::string& text, const std::string& path) {
        auto player = std::make_unique<Player>(text, 1000, 1, SmartPauseMode::off, false, 1.0,
                                               scheduler_, measurer_);
        offerStoredPosition(*player, store_, readingIdentity(text, path));
        return player;
    }

    /// Plays `player` until it reaches `progress`, then pauses it.
    void playTo(Player& player, double progress) {
        player.play();
        while (player.progress() < progress) {
            scheduler_.advanceBy(std::chrono::milliseconds{10});
        }
        player.pause();
    }

    std::string fileContents() const {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryFolder state_{"quillmark-state"};
    std::filesystem::path path_ = state_.root() / "quillmark" / "positions.json";
    JsonPositionStore store_{path_};
    VirtualScheduler scheduler_;
    FixedWidthTextMeasurer measurer_{7.0};
};

TEST_F(ReadingPositions, StoppedAt42PercentTheSameTextResumesOnTheSameFrame) {
    const std::string text = longText(2100);
    const std::string path = "/home/reader/book.epub";
    auto first = open(text, path);
    EXPECT_FALSE(first->resumeOffer()) << "nothing remembered yet";
    playTo(*first, 0.42);
    const std::int64_t stoppedAt = first->frame()->index;
    ASSERT_FALSE(keepPosition(*first, store_, readingIdentity(text, path)));
    first.reset();

    auto again = open(text, path);
    ASSERT_EQ(again->resumeOffer(), stoppedAt);
    again->play();
    performReaderKeyAction(*again, readerKeyAction(virtualKeySpace, false));
    EXPECT_EQ(again->frame()->index, stoppedAt);
    EXPECT_TRUE(again->isPlaying());

    std::string changed = text;
    changed.replace(changed.find("marigold501 "), 12, "marigolds501 ");
    EXPECT_FALSE(open(changed, path)->resumeOffer()) << "a changed text";
    EXPECT_FALSE(open(text, "/home/reader/other.epub")->resumeOffer()) << "another file";
    EXPECT_FALSE(open(text, "")->resumeOffer()) << "the same words selected";

    const std::string stored = fileContents();
    EXPECT_EQ(stored.find("marigold"), std::string::npos) << stored;
    EXPECT_NE(stored.find(readingIdentity(text, path).textHash), std::string::npos);
}

TEST_F(ReadingPositions, WhatIsKeptOfEachKindOfReading) {
    struct Case {
        std::string name;
        int words;
        std::string path;
        double stopAt;  ///< progress reached, 1 for the end
        bool answerOffer;
        std::optional<std::int64_t> kept;  ///< the frame remembered, none for nothing
    };
    const Case cases[] = {
        {"a short selection", 300, "", 0.5, true, std::nullopt},
        {"a short file, for the recent files", 300, "/notes.txt", 0.5, true, 0},
        {"a long selection", 2001, "", 0.5, true, 1001},
        {"a long reading read to its end", 2001, "/book.pdf", 1.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPositionStore store;
        const std::string text = longText(c.words);
        Player player(text, 1000, 1, SmartPauseMode::off, false, 1.0, scheduler_, measurer_);
        if (c.stopAt >= 1.0) {
            player.play();
            scheduler_.advanceBy(std::chrono::hours{1});
            ASSERT_TRUE(player.finished());
        } else {
            player.jump(
                static_cast<std::int64_t>(c.stopAt * static_cast<double>(player.frames().size())) +
                1);
        }
        ASSERT_FALSE(keepPosition(player, store, readingIdentity(text, c.path)));
        EXPECT_EQ(store.position(readingIdentity(text, c.path)), c.kept);
    }

    // Closed while the offer still stands: the place offered is kept, not the start.
    MemoryPositionStore store;
    const std::string text = longText(2500);
    const ReadingIdentity identity = readingIdentity(text, "/book.epub");
    ASSERT_FALSE(store.remember(identity, 700));
    Player offered(text, 1000, 1, SmartPauseMode::off, false, 1.0, scheduler_, measurer_);
    offerStoredPosition(offered, store, identity);
    offered.play();
    const ReadingIdentity other = readingIdentity(text, "/other.epub");
    ASSERT_FALSE(store.remember(other, 5));
    ASSERT_FALSE(keepPosition(offered, store, identity));
    EXPECT_EQ(store.position(identity), 700);
    EXPECT_EQ(store.recent().front().identity, identity) << "and it is the latest read";

    // Replaced before its reading was built: a file is the latest read all the same, at the
    // place it had (its start when new), and a selection is not kept.
    for (const auto& [path, kept] :
         std::vector<std::pair<std::string, std::optional<std::int64_t>>>{
             {"/book.epub", 700}, {"/new.txt", 0}, {"", std::nullopt}}) {
        SCOPED_TRACE(path);
        const Player building(Player::Building{"Opening words"}, 300, SmartPauseMode::off, false,
                              scheduler_, measurer_);
        const ReadingIdentity replaced = readingIdentity(text, path);
        ASSERT_FALSE(store.remember(other, 5));
        ASSERT_FALSE(keepPosition(building, store, replaced));
        EXPECT_EQ(store.position(replaced), kept);
        EXPECT_EQ(store.recent().front().identity, kept ? replaced : other);
    }

    // A document's opening is a long reading, whatever its own length.
    Player opening(Player::Building{}, 300, SmartPauseMode::off, false, scheduler_, measurer_);
    opening.completeOpening(buildReading(longText(100), 1, 1.0), 0.01);
    opening.jump(40);
    ASSERT_FALSE(keepPosition(opening, store, readingIdentity(text, "/huge.pdf")));
    EXPECT_EQ(store.position(readingIdentity(text, "/huge.pdf")), 40);
}

TEST(ReadingIdentityTest, AHashOfTheTextAndThePath) {
    const ReadingIdentity identity = readingIdentity("Some words.", "/a.txt");
    EXPECT_EQ(identity.textHash.size(), 64u);
    EXPECT_EQ(identity.path, "/a.txt");
    EXPECT_EQ(readingIdentity("Some words.", "").textHash, identity.textHash);
    EXPECT_NE(readingIdentity("Some words!", "").textHash, identity.textHash);
}

}  // namespace
}  // namespace quillmark
