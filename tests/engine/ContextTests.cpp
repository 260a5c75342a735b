/*
 * Checks the line of text shown around the current frame: its sentence, split into what comes
 * before the frame, the frame itself and what comes after. A sentence too wide for the line is cut
 * into pieces, with "…" on the sides where text is left out. The helpers build sentences of known
 * width and take the expected text from the player's own frames. The last test plugs in a measurer
 * that counts its calls, to see when the cached pieces are reused.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "PlayerFixture.hpp"

namespace quillmark {
namespace {

const std::string dots = "\u2026";

/// The parts one after the other. (Appending, not `"literal" + string`: GCC 12 at -O3 takes
/// that for an overlapping copy under -Wrestrict.)
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) {
        out.append(part);
    }
    return out;
}

/// `count` words of `letters` characters each, the last ending the sentence with ".".
std::string sentenceOf(int count, int letters) {
    // Word i begins with the letters for i / 10 and i % 10, so words can be told apart: with three
    // letters, word 14 is "bea" and word 20 is "caa". It needs at least two letters, since word[0]
    // and word[1] are written unchecked, and at most 260 words to stay within a to z.
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string word(static_cast<std::size_t>(letters), 'a');
        word[0] = static_cast<char>('a' + i / 10);
        word[1] = static_cast<char>('a' + i % 10);
        text += (i > 0 ? " " : "") + word;
    }
    return text + ".";
}

/// The texts of frames first..last joined by spaces.
std::string framesText(const Player& player, std::int64_t first, std::int64_t last) {
    // Both ends are inclusive, and last < first gives an empty string. The local string hides the
    // function of the same name here.
    std::string joined;
    for (std::int64_t i = first; i <= last; ++i) {
        joined += i > first ? " " : "";
        joined += player.frames()[static_cast<std::size_t>(i)].text;
    }
    return joined;
}

class ContextTest : public PlayerFixture {};

TEST_F(ContextTest, ShortSentenceShowsAllOfItWithoutEllipses) {
    Player& player = read("Alpha beta gamma. Next one.");
    struct Case {
        std::int64_t index;
        Player::Context expected;
    };
    // The spaces next to the current frame belong to before and after, so the three parts
    // concatenate back into the sentence. Indices -1 and 5 lie just outside the five frames and
    // give an empty context.
    const Case cases[] = {
        {0, {"", "Alpha", " beta gamma."}},
        {1, {"Alpha ", "beta", " gamma."}},
        {2, {"Alpha beta ", "gamma.", ""}},
        {3, {"", "Next", " one."}},
        {-1, {}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(player.context(c.index), c.expected);
    }
}

TEST_F(ContextTest, WordsOfScriptsWithoutSpacesJoinWithoutSpaces) {
    Player& player = read("我们今天去公园散步。English words here.");
    ASSERT_GE(player.frames().size(), 3u);
    const Player::Context line = player.context(1);
    EXPECT_EQ(joined({line.before, line.current, line.after}), "我们今天去公园散步。");
    EXPECT_EQ(player.context(player.frames().size() - 1).before, "English words ");
}

TEST_F(ContextTest, LongSentenceIsCutIntoPiecesThatFit) {
    // Thirty 3-character words: 15 of them (59 characters) fit in 62, so the pieces are frames
    // 0–14 and 15–29; the second carries a leading "…".
    Player& player = read(sentenceOf(30, 3));
    ASSERT_EQ(player.frames().size(), 30u);
    struct Case {
        const char* name;
        std::int64_t index;
        Player::Context expected;
    };
    // A 16th word would bring the first piece to 63 characters. The second has 59 characters of
    // words, the full stop and the leading "…", 61 in all, so it needs no further cut.
    const Case cases[] = {
        {"first piece", 0, {"", "aaa", joined({" ", framesText(player, 1, 14), dots})}},
        {"last of its piece", 14, {joined({framesText(player, 0, 13), " "}), "bea", dots}},
        {"later piece",
         20,
         {joined({dots, framesText(player, 15, 19), " "}), "caa",
          joined({" ", framesText(player, 21, 29)})}},
        {"start of a later piece", 15, {dots, "bfa", joined({" ", framesText(player, 16, 29)})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player.context(c.index), c.expected);
    }
}

TEST_F(ContextTest, PieceLeavesRoomForItsClosingEllipsis) {
    // Two-character words: 21 of them make exactly 62 characters, but not with the "…", so the
    // first piece holds 20.
    Player& player = read(sentenceOf(30, 2));
    // Frames 19 and 20 are the two sides of the cut: twenty words take 59 characters, 60 with the
    // "…".
    EXPECT_EQ(player.context(19).after, dots);
    EXPECT_EQ(player.context(20).before, dots);
    for (std::int64_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const Player::Context line = player.context(i);
        EXPECT_LE(measurer_.width(line.before + line.current + line.after), 620.0);
    }
}

TEST_F(ContextTest, FrameWiderThanTheLineIsAPieceOfItsOwn) {
    // Wider than the 62 characters that fit. A piece has to take at least one frame even so, or
    // cutting would never get past this word.
    const std::string wide(70, 'x');
    Player& player = read("short " + wide + " tail.");
    EXPECT_EQ(player.context(0), (Player::Context{"", "short", dots}));
    EXPECT_EQ(player.context(1), (Player::Context{dots, wide, dots}));
    EXPECT_EQ(player.context(2), (Player::Context{dots, "tail.", ""}));
}

/// Counts the measurements the context line makes.
class CountingMeasurer final : public TextMeasurer {
  public:
    double width(std::string_view line) const override {
        ++calls;
        return inner_.width(line);
    }
    mutable int calls = 0;

  private:
    FixedWidthTextMeasurer inner_{10.0};
};

TEST_F(ContextTest, MeasuresEachPieceOnceWhileMovingThroughASentence) {
    const std::string text = sentenceOf(30, 3) + " " + "Short one.";
    // Declared before the player, which calls it on later lookups, so that it is destroyed after
    // the player.
    CountingMeasurer counting;
    Player player(text, 300, 1, SmartPauseMode::off, false, 1.0, scheduler_, counting);

    player.context(0);
    const int firstPiece = counting.calls;
    EXPECT_GT(firstPiece, 0);
    for (std::int64_t i = 1; i < 15; ++i) {
        player.context(i);
    }
    EXPECT_EQ(counting.calls, firstPiece) << "still on the first piece";
    // Frame 15 opens the second piece, which is measured only now: pieces are cut as the reading
    // reaches them, not all at the first lookup.
    player.context(15);
    const int bothPieces = counting.calls;
    EXPECT_GT(bothPieces, firstPiece);
    for (std::int64_t i = 0; i < 30; ++i) {
        player.context(i);
    }
    EXPECT_EQ(counting.calls, bothPieces) << "the sentence is complete in the cache";
    ASSERT_TRUE(player.contextPieces());
    EXPECT_EQ(player.contextPieces()->starts, (std::vector<std::int64_t>{0, 15}));
    EXPECT_TRUE(player.contextPieces()->complete);

    player.context(30);
    EXPECT_EQ(player.contextPieces()->sentenceStart, 30);
    // Back in the long sentence, whose pieces gave way to those of the sentence at frame 30. At
    // least two more calls are due: one for the short sentence and one for cutting the first piece
    // anew.
    player.context(3);
    EXPECT_GT(counting.calls, bothPieces + 1) << "another sentence replaced the cache";
}

}  // namespace
}  // namespace quillmark
