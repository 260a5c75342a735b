/*
 * Checks how a ReaderState becomes a grid of styled cells, how one row of that grid becomes
 * terminal escape sequences, and how context text is measured. No terminal is involved: a test
 * takes a state from playing(), changes the fields it is about, calls layoutReaderScreen() and
 * reads the cells back. focusRow() and focusCells() find the word by its style rather than by a
 * fixed row. The row numbers written out hold for 24 rows, where the twelve-row block starts at
 * row 6: status 6, word 10, context 14, progress bar 15, key hints 17.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/Text.hpp"
#include "tools/quillmark-read/ReaderScreen.hpp"

namespace quillmark {
namespace {

// A running reading, halfway through. orpIndex counts from 0 in reading order, also for
// right-to-left text, and may lie past the end of the text. The time left, the section title and
// the context keep their defaults until a test sets them.
ReaderState playing(std::string text, std::int64_t orpIndex) {
    ReaderState state;
    state.frame = Frame{.text = std::move(text), .orpIndex = orpIndex};
    state.isPlaying = true;
    state.wpm = 350;
    state.effectiveWpm = 312;
    state.wordCount = 412;
    state.progress = 0.5;
    state.leadIn = "One two three";
    return state;
}

/// The row holding the focus character, or -1.
int focusRow(const ScreenCells& screen) {
    for (std::size_t r = 0; r < screen.rows.size(); ++r) {
        for (const Cell& cell : screen.rows[r]) {
            if (cell.style == CellStyle::focus) {
                return static_cast<int>(r);
            }
        }
    }
    return -1;
}

/// The columns of the focus row drawn in the focus style.
std::vector<int> focusCells(const ScreenCells& screen) {
    // Without a focus character the row is -1; the loop condition tests that before the row is
    // used as an index, so the result is empty.
    std::vector<int> columns;
    const int row = focusRow(screen);
    for (int c = 0; row >= 0 && c < screen.columns; ++c) {
        if (screen.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)].style ==
            CellStyle::focus) {
            columns.push_back(c);
        }
    }
    return columns;
}

// Takes a string because the glyphs repeated here are several bytes long in UTF-8, which
// std::string(count, char) cannot repeat. A count of zero gives an empty string.
std::string repeated(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// Strips blanks only, at both ends. An all-blank row gives an empty string, as there is then no
// first character to cut from.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The word is placed by its focus character and not centred as a whole, so the eye can rest on one
// column. The cases compare both the columns in focus style and the text of the cell at column 40;
// for a letter with a combining mark, that cell must hold the letter and its mark together.
TEST(ReaderScreen, TheFocusCharacterSitsOnTheMiddleColumnWhateverTheFrame) {
    struct Case {
        const char* text;
        std::int64_t orpIndex;
        const char* focus;
        std::vector<int> cells;  ///< for 80 columns
    };
    const Case cases[] = {
        {"reading", 2, "a", {40}},
        {"a", 0, "a", {40}},
        {"word", 9, "d", {40}},  // beyond the end: the last character
        {"ne\u0301e", 1, "e\u0301", {40}},
        {"\u65E5\u672C\u8A9E", 1, "\u672C", {40, 41}},  // wide: two columns from the middle
        {"two words", 5, "o", {40}},
        {"Pneumonoultramicroscopicsilicovolcanoconiosis-and-then-some-more-characters-here",
         4,
         "m",
         {40}},  // wider than the screen on the right: cut there
        {"Supercalifragilisticexpialidocious-plus-a-long-tail-before-the-focus-letter-x",
         70,
         "e",
         {40}},  // and on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScreenCells screen = layoutReaderScreen(playing(c.text, c.orpIndex), 80, 24);
        EXPECT_EQ(focusCells(screen), c.cells);
        const int row = focusRow(screen);
        ASSERT_GE(row, 0);
        EXPECT_EQ(screen.rows[static_cast<std::size_t>(row)][40].text, c.focus);
    }
    // Narrow, odd and wide screens: the expected column comes from focusColumn(), so layout and
    // helper must agree.
    for (const int columns : {9, 41, 200}) {
        SCOPED_TRACE(columns);
        EXPECT_EQ(focusCells(layoutReaderScreen(playing("reading", 2), columns, 24)),
                  std::vector<int>{focusColumn(columns)});
    }
}

// orpIndex stays in reading order while the cells run from left to right on the screen. In the
// bracket case the last character, a closing bracket, comes out leftmost and is drawn as an
// opening one.
TEST(ReaderScreen, RightToLeftWordsAreWrittenInVisualOrder) {
    struct Case {
        const char* name;
        const char* text;
        std::int64_t orpIndex;
        const char* shown;  ///< the word row, trimmed
        const char* focus;  ///< the cell on the middle column
    };
    const Case cases[] = {
        // «דק של»: the first word on the right; the focus «ק» on the middle column.
        {"Hebrew", "\u05D3\u05E7 \u05E9\u05DC", 1, "\u05DC\u05E9 \u05E7\u05D3", "\u05E7"},
        // The question mark ends the line on its left.
        {"Arabic", "\u0643\u064A\u0641 \u062D\u0627\u0644\u0643\u061F", 4,
         "\u061F\u0643\u0644\u0627\u062D \u0641\u064A\u0643", "\u062D"},
        // Brackets are mirrored in a right-to-left run.
        {"bracket", "(\u05D0\u05D1)", 1, "(\u05D1\u05D0)", "\u05D0"},
        // A Latin word inside keeps its own order.
        {"mixed", "\u05D0\u05D1 abc \u05D2", 3, "\u05D2 abc \u05D1\u05D0", "a"},
        {"left to right untouched", "reading", 2, "reading", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenCells screen = layoutReaderScreen(playing(c.text, c.orpIndex), 80, 24);
        const int row = focusRow(screen);
        ASSERT_GE(row, 0);
        EXPECT_EQ(trimmed(screen.text(row)), c.shown);
        EXPECT_EQ(focusCells(screen), std::vector<int>{40});
        EXPECT_EQ(screen.rows[static_cast<std::size_t>(row)][40].text, c.focus);
    }

    // The context line too: the words before the frame stand to its right.
    ReaderState state = playing("\u05D2", 0);
    // The context is given as the text before, the current frame and the text after, in reading
    // order. The three must be reordered as one line: the full stop, last in reading order, comes
    // out first on the left.
    state.context = {"\u05D0\u05D1 ", "\u05D2", " \u05D3."};
    const ScreenCells screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(trimmed(screen.text(14)), ".\u05D3 \u05D2 \u05D1\u05D0");
}

TEST(ReaderScreen, WideCharactersTakeTwoColumns) {
    // «你好世界。», the focus «好»: one wide character left of the middle column.
    const ScreenCells screen =
        layoutReaderScreen(playing("\u4F60\u597D\u4E16\u754C\u3002", 1), 80, 24);
    const int row = focusRow(screen);
    ASSERT_GE(row, 0);
    EXPECT_EQ(focusCells(screen), (std::vector<int>{40, 41}));
    // Two columns a character: the first takes 38 and 39, the focus 40 and 41, the next 42 and 43,
    // the fourth 44 and 45, and the full stop starts at 46. The second column of a pair is a
    // continuation cell.
    const std::vector<Cell>& cells = screen.rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(cells[38].text, "\u4F60");
    EXPECT_TRUE(cells[39].continuation);
    EXPECT_EQ(cells[42].text, "\u4E16");
    EXPECT_EQ(cells[46].text, "\u3002");
}

TEST(ReaderScreen, TheStatusRowNamesTheSectionAndKeepsTheSpeedWhole) {
    ReaderState state = playing("reading", 2);
    state.timeLeftMs = 61'000;
    state.sectionTitle = "The Quiet Harbour";
    // 28 counts bytes, not columns: the middle dot takes two bytes in UTF-8, the other 26
    // characters one each.
    EXPECT_EQ(trimmed(layoutReaderScreen(state, 80, 24).text(6)).substr(0, 28),
              "Reading \u00B7 The Quiet Harbour");
    // 200 letters cannot fit into 76 columns of content, so the title has to give way while the
    // speed and the time left stay complete.
    state.sectionTitle = std::string(200, 'x');
    const std::string status = trimmed(layoutReaderScreen(state, 80, 24).text(6));
    EXPECT_TRUE(status.starts_with("Reading \u00B7 xxx")) << status;
    EXPECT_TRUE(status.ends_with("350 wpm \u00B7 312 effective \u00B7 1:01 left")) << status;
}

TEST(ReaderScreen, StatusRowLeadInAndFinishedSummary) {
    ReaderState state = playing("reading", 2);
    // 245,400 ms are shown as 4:05, that is 245 whole seconds.
    state.timeLeftMs = 245'400;
    ScreenCells screen = layoutReaderScreen(state, 80, 24);
    const int word = focusRow(screen);
    ASSERT_EQ(word, 10) << "the twelve rows are centred in 24";
    const std::string status = screen.text(6);
    EXPECT_EQ(status.substr(0, 9), "  Reading");
    // Byte 30 falls into the gap between the two halves: the left one ends at column 9, and the
    // right one, 35 columns long and ending at column 78, starts at 43.
    EXPECT_EQ(trimmed(status.substr(30)), "350 wpm \u00B7 312 effective \u00B7 4:05 left");
    // Two blanks of margin and the four letters of "left" follow the position found. Counting from
    // the end avoids the two-byte dots earlier in the row.
    EXPECT_EQ(status.rfind("left"), status.size() - 2 - 4) << "right-aligned in the content";
    EXPECT_NE(screen.text(17).find("space pause"), std::string::npos);
    // 24 columns leave 20 for content, and the expected text fills them exactly: 7 for the state,
    // 2 blanks and 11 for the shortened speed.
    EXPECT_EQ(trimmed(layoutReaderScreen(state, 24, 24).text(6)), "Reading  350 wpm \u00B7 \u2026")
        << "a speed too long for a narrow row gives way to the state";

    state.isPlaying = false;
    screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(trimmed(screen.text(6)).substr(0, 6), "Paused");
    EXPECT_NE(screen.text(17).find("space play"), std::string::npos);

    state.isPlaying = true;
    // The lead-in takes the word's row. isPlaying stays true, so the countdown must win over the
    // frame.
    state.isCountingDown = true;
    screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(focusRow(screen), -1) << "no word during the lead-in";
    EXPECT_EQ(trimmed(screen.text(word)), "One two three");

    state = playing("end.", 0);
    state.finished = true;
    state.isPlaying = false;
    state.progress = 1.0;
    // The summary's speed comes from the words and the seconds shown, not from effectiveWpm, which
    // is still 312 here: 412 * 60 / 83 = 297.8, shown as 298. The unrounded 83.4 seconds would
    // give 296.
    state.readingSeconds = 83.4;
    screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(trimmed(screen.text(6)).substr(0, 4), "Done");
    EXPECT_EQ(trimmed(screen.text(word)), "412 words \u00B7 1:23 \u00B7 298 effective wpm");
    EXPECT_EQ(trimmed(screen.text(word + 1)),
              "space replay \u00B7 \u2190 back a sentence \u00B7 esc close");
}

TEST(ReaderScreen, ContextLineAndProgressBarKeepToTheContentWidth) {
    ReaderState state = playing("current", 0);
    state.context = {"the words before ", "current", " and a great many words after it…"};
    state.progress = 0.25;
    const ScreenCells wide = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(trimmed(wide.text(14)), "the words before current and a great many words after it…");
    // A byte offset serves as a column here because everything before "current" is ASCII. Two
    // cells back is the last letter of "before", past the blank between them.
    const auto current = wide.text(14).find("current");
    EXPECT_EQ(wide.rows[14][current].style, CellStyle::strong);
    EXPECT_EQ(wide.rows[14][current - 2].style, CellStyle::dim);
    EXPECT_EQ(wide.text(15), "  " + repeated("\u2501", 19) + repeated("\u2500", 57) + "  ")
        << "a quarter of 76 columns filled";

    // The shortened line fills the width exactly: 24 columns up to the end of "current", a blank
    // and the ellipsis.
    const ScreenCells narrow = layoutReaderScreen(state, 30, 24);  // 26 columns of content
    EXPECT_EQ(trimmed(narrow.text(14)), "the words before current \u2026");
}

// A cluster of 10,000 combining marks takes one column yet some 20,000 bytes. The cap has to hold
// in the word, context and lead-in rows alike, or one such character would swell each redraw.
TEST(ReaderScreen, CellsHoldTheirClustersWithTheMarksCapped) {
    const std::string acute = "\u0301";
    const std::string piled = "w" + ("a" + repeated(acute, 10'000)) + "y";
    const std::string capped = "w" + ("a" + repeated(acute, maxMarksPerCluster)) + "y";
    ReaderState state = playing(piled, 1);
    state.context = {"before ", piled, " after"};
    ScreenCells screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(focusCells(screen), std::vector<int>{40});
    // The "w" stands on column 39, after 39 one-byte blanks, so byte 39 is where the word starts.
    EXPECT_EQ(screen.text(focusRow(screen)).substr(39, capped.size()), capped);
    EXPECT_EQ(trimmed(screen.text(14)), "before " + capped + " after");
    for (int row = 0; row < 24; ++row) {
        EXPECT_LT(renderRow(screen, row).size(), 1000u) << row;
    }

    state.isCountingDown = true;
    state.leadIn = piled;
    screen = layoutReaderScreen(state, 80, 24);
    EXPECT_EQ(trimmed(screen.text(10)), capped) << "the lead-in";
}

// As rows run out, one row keeps the word alone, and three keep status, word and progress bar. A
// screen of no size gives no rows, and one narrower than its margins still gives the full count.
TEST(ReaderScreen, ShortTerminalsKeepTheWordLineLongest) {
    const ReaderState state = playing("reading", 2);
    EXPECT_EQ(focusRow(layoutReaderScreen(state, 80, 1)), 0);
    const ScreenCells three = layoutReaderScreen(state, 80, 3);
    EXPECT_EQ(trimmed(three.text(0)).substr(0, 7), "Reading");
    EXPECT_EQ(focusRow(three), 1);
    // Three bytes are one bar glyph; it is the filled one because progress is 0.5.
    EXPECT_EQ(trimmed(three.text(2)).substr(0, 3), "\u2501");
    EXPECT_TRUE(layoutReaderScreen(state, 0, 0).rows.empty());
    EXPECT_EQ(layoutReaderScreen(state, 3, 12).rows.size(), 12u);
}

TEST(ReaderScreen, RowsRenderAsStyledRunsFromTheirFirstColumn) {
    ScreenCells screen{.columns = 6, .rows = {std::vector<Cell>(6), std::vector<Cell>(6)}};
    screen.rows[1][1] = {"r", CellStyle::strong};
    screen.rows[1][2] = {"e", CellStyle::focus};
    screen.rows[1][3] = {"\u65E5", CellStyle::strong};
    screen.rows[1][4] = {"", CellStyle::strong, true};
    // Terminal rows count from 1, so row 1 is addressed as 2. The style is written where it
    // changes, each time after a reset; the continuation cell writes nothing, since the wide
    // character already covers it. The blank at the end is left to the erase-to-end-of-line.
    EXPECT_EQ(renderRow(screen, 1),
              "\x1b[2;1H \x1b[0;1mr\x1b[0;1;31me\x1b[0;1m\u65E5\x1b[0m\x1b[K");
    EXPECT_EQ(renderRow(screen, 0), "\x1b[1;1H\x1b[0m\x1b[K");
}

// One column is 620 / 76 points, about 8.16, so 76 letters just fit and a 77th goes over. A wide
// character counts as two columns. After setColumns(30) the same 620 points are shared by 26
// columns.
TEST(ReaderScreen, TheContextMeasurerFitsTheContentWidthInto620Points) {
    TerminalTextMeasurer measurer(80);  // 76 columns of content
    EXPECT_DOUBLE_EQ(measurer.width(std::string(76, 'x')), 620.0);
    EXPECT_GT(measurer.width(std::string(77, 'x')), 620.0);
    EXPECT_DOUBLE_EQ(measurer.width("\u65E5"), 2 * 620.0 / 76);
    measurer.setColumns(30);
    EXPECT_DOUBLE_EQ(measurer.width(std::string(26, 'x')), 620.0);
}

}  // namespace
}  // namespace quillmark
