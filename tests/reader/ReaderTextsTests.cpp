/*
 * Checks the strings and widths of the reader's two lines with no view involved: which character
 * of a frame's text is the focus, and how a context's three pieces become runs of text, each with
 * an opacity. The context tests build their metrics from contextFont() and give contextLineRuns()
 * a width of 632 to fit. The later ones add QtTextMeasurer, so that the width reckoned before
 * drawing and the width of the drawn runs are held to agree.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "reader/ContextLine.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/WordLine.hpp"
#include "shell/ReaderTexts.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

TEST(WordLine, FindsTheFocusCharacterInTheTextAsDrawn) {
    struct Case {
        const char* text;
        std::int64_t orpIndex;
        const char* focus;
        // A byte offset into the UTF-8 text, whereas `characters` and `focusIndex` count whole
        // characters. In the Hebrew row two letters of two bytes and a space come first, so
        // character 3 begins at byte 5.
        std::size_t focusBegin;
        std::int64_t characters;
        std::int64_t focusIndex;
    };
    const Case cases[] = {
        {"reading", 2, "a", 2, 7, 2},
        {"a", 0, "a", 0, 1, 0},
        {"word", 9, "d", 3, 4, 3},  // beyond the end: the last character
        {"", 0, "", 0, 0, 0},
        {"caf\u00E9s", 3, "\u00E9", 3, 5, 3},
        {"ne\u0301e", 1, "e\u0301", 1, 3, 1},  // a combining accent stays on its letter
        {"\U0001F44D\U0001F3FD ok", 0, "\U0001F44D\U0001F3FD", 0, 4, 0},
        {"\u05D3\u05E7 \u05E9\u05DC", 3, "\u05E9", 5, 5, 3},  // logical order, as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WordLine line = wordLine(Frame{.text = c.text, .orpIndex = c.orpIndex});
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.focus(), c.focus);
        EXPECT_EQ(line.focusBegin, c.focusBegin);
        EXPECT_EQ(line.characterCount, c.characters);
        EXPECT_EQ(line.focusIndex, c.focusIndex);
    }
}

TEST(ContextLine, FitsOnOneLineAndEndsInAnEllipsisWhenTooWide) {
    const QFontMetricsF metrics(contextFont());
    const Player::Context shortLine{"Before ", "now", " after."};
    EXPECT_EQ(contextLineRuns(shortLine, metrics, 632),
              (std::vector<TextRun>{{"Before ", 0.35}, {"now", 0.95}, {" after.", 0.35}}));
    // An empty piece gives no run at all, so a lone word is one run and an empty context none.
    EXPECT_EQ(contextLineRuns({"", "now", ""}, metrics, 632),
              (std::vector<TextRun>{{"now", 0.95}}));
    EXPECT_TRUE(contextLineRuns({}, metrics, 632).empty());

    std::string words;
    for (int i = 0; i < 40; ++i) {
        words += " more words";
    }
    struct Case {
        const char* name;
        Player::Context context;
        double cutOpacity;
    };
    const Case cases[] = {
        {"cut in the words after", {"Before ", "now", words}, 0.35},
        {"cut in the current words", {"Before ", "now" + words, " after."}, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = contextLineRuns(c.context, metrics, 632);
        ASSERT_FALSE(runs.empty());
        QString shown;
        for (const TextRun& run : runs) {
            shown += run.text;
        }
        // U+2026, the ellipsis as a single character, which is why chopped(1) below removes
        // exactly it.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_LE(metrics.horizontalAdvance(shown), 632);
        EXPECT_GT(metrics.horizontalAdvance(shown), 560) << "cut far sooner than needed";
        const QString whole =
            QString::fromStdString(c.context.before + c.context.current + c.context.after);
        // What is left without the ellipsis must be a prefix of the line, so the cut may take text
        // from the end only.
        EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
        // The ellipsis belongs to the run that was cut. In the second case " after." is dropped
        // whole and the last run is the current words' at 0.95.
        EXPECT_EQ(runs.back().opacity, c.cutOpacity);
    }
}

/// Piled marks, some of them spacing (U+1D165, drawn as the box of a missing glyph), count in the
/// measured width only as far as they are drawn.
TEST(ContextLine, IsMeasuredAsDrawnWithTheMarksCapped) {
    std::string piled = "a";
    for (int i = 0; i < 10'000; ++i) {
        // Every tenth mark, starting with the first, is the spacing one: 1,000 of the 10,000.
        piled += i % 10 == 0 ? "\U0001D165" : "\u0301";
    }
    const QtTextMeasurer measurer;
    const QFontMetricsF metrics(contextFont());
    const Player::Context context{"Before ", "it" + piled, " after."};
    QString drawn;
    for (const TextRun& run : contextLineRuns(context, metrics, 632)) {
        drawn += run.text;
    }
    const std::string line = context.before + context.current + context.after;
    // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both strings, some
    // 22,000 bytes of marks.
    EXPECT_TRUE(drawn.toStdString() == withMarksCapped(line));
    // The measurer gets the uncapped line and must still return the width of the capped one.
    EXPECT_DOUBLE_EQ(measurer.width(line), metrics.horizontalAdvance(drawn));
}

/// The player fits its context line with the measurer; drawn in the view's font, the line then
/// never needs cutting.
TEST(ContextLine, PiecesMeasuredByTheQtMeasurerFitTheDrawnLine) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text +=
            "An unusually long sentence keeps going with plenty of fairly wide words in it, "
            "well past any single line of the reader, and only then it ends. ";
    }
    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    Player player(text, 350, 1, SmartPauseMode::off, false, 1.0, scheduler, measurer);
    const QFontMetricsF metrics(contextFont());
    // Every seventh frame is enough to meet contexts at the start, middle and end of sentences.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(player.frames().size()); i += 7) {
        SCOPED_TRACE(i);
        const Player::Context context = player.context(i);
        const auto runs = contextLineRuns(context, metrics, 632);
        QString drawn;
        for (const TextRun& run : runs) {
            drawn += run.text;
        }
        // Equality with the whole context shows that nothing was cut and no ellipsis added.
        EXPECT_EQ(drawn.toStdString(), context.before + context.current + context.after);
        // Stricter than the 632 on offer: the pieces must leave 12 units to spare.
        EXPECT_LE(metrics.horizontalAdvance(drawn), 620.0);
    }
}

}  // namespace
}  // namespace quillmark
