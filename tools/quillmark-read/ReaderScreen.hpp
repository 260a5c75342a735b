#pragma once

// The terminal reader's screen, laid out from the reading's state: the status row, the word
// area with the frame's focus character pinned to the middle column, the context line, the
// progress bar and a row of key hints. Pure: the same state and size give the same cells.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Player.hpp"
#include "engine/TextMeasurer.hpp"

namespace quillmark {

/// What the screen shows of a reading at one moment.
struct ReaderState {
    std::optional<Frame> frame;
    bool isPlaying = false;
    bool isCountingDown = false;
    bool finished = false;
    double progress = 0.0;
    std::int64_t wpm = 0;
    std::int64_t effectiveWpm = 0;
    std::int64_t timeLeftMs = 0;
    std::string sectionTitle;  ///< of the frame on screen; empty for none
    std::int64_t wordCount = 0;
    double readingSeconds = 0.0;
    std::string leadIn;       ///< the lead-in preview
    Player::Context context;  ///< around the frame on screen
};

/// The state of `player` now; asks it for the context of the frame on screen.
ReaderState readerStateOf(Player& player);

/// How a cell is drawn.
enum class CellStyle : std::uint8_t {
    plain,   ///< normal text
    dim,     ///< the quiet parts: labels, guides, the words around the frame
    strong,  ///< the frame's words and the words on screen in the context line
    focus,   ///< the focus character, in red
};

/// One column of one row: a grapheme cluster with its marks capped by `withMarksCapped` (empty
/// for a blank or for the second column of a wide character) and its style.
struct Cell {
    std::string text;
    CellStyle style = CellStyle::plain;
    bool continuation = false;  ///< the right half of a wide character

    bool operator==(const Cell&) const = default;
};

/// The whole screen, `rows` rows of `columns` cells.
struct ScreenCells {
    int columns = 0;
    std::vector<std::vector<Cell>> rows;

    /// The characters of row `row`, blanks as spaces; for tests and diagnostics.
    std::string text(int row) const;
};

/// The content area's width on a terminal of `columns`: all of it but a margin on each side,
/// at most 96 columns. The context line is fitted to it.
int contentColumns(int columns);

/// The column of the focus character on a terminal of `columns`; never moves with the frame.
int focusColumn(int columns);

/// The screen of `state` on a terminal of `columns` by `rows`. Rows that do not fit are left
/// out, the least needed first; the word line is the last to go.
ScreenCells layoutReaderScreen(const ReaderState& state, int columns, int rows);

/// `cells` as terminal output: row `row` written from its first column, with SGR styles; the
/// rest of the line erased.
std::string renderRow(const ScreenCells& cells, int row);

/// Measures the context line in terminal columns, scaled so that the player's 620-point line
/// is the content area's width.
class TerminalTextMeasurer final : public TextMeasurer {
  public:
    explicit TerminalTextMeasurer(int columns) { setColumns(columns); }
    void setColumns(int columns);
    double width(std::string_view line) const override;

  private:
    int contentColumns_ = 1;
};

}  // namespace quillmark
