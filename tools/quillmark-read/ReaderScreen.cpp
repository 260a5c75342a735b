/*
 * Turns a snapshot of the player into a grid of styled cells, and a row of that grid into the
 * escape sequences a terminal prints. Centred text and the frame start as styled segments in
 * logical order, are put into visual order and then painted, and the painter drops what falls
 * outside the row. Positions count terminal columns, not bytes or characters. The measurer at the
 * end uses the same content width for the player's context line, so it must be given the same
 * terminal width as the layout.
 */
#include "tools/quillmark-read/ReaderScreen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "shell/ReaderTexts.hpp"
#include "tools/quillmark-read/TerminalWidth.hpp"
#include "tools/quillmark-read/VisualOrder.hpp"

namespace quillmark {
namespace {

/// The player measures the context line against this width, in points.
constexpr double contextPoints = 620.0;
constexpr int widestContent = 96;
constexpr std::string_view ellipsis = "\u2026";

/// A run of text in one style.
struct Segment {
    std::string text;
    CellStyle style;
};

int widthOf(const std::vector<Segment>& segments) {
    return std::accumulate(segments.begin(), segments.end(), 0,
                           [](int sum, const Segment& s) { return sum + cellWidth(s.text); });
}

/// Writes text into one row of cells; what falls outside the row is cut off, a wide character
/// on an edge included. A cell holds its cluster with the marks capped (`withMarksCapped`): a
/// terminal, too, slows down with every mark it stacks.
class RowPainter {
  public:
    explicit RowPainter(std::vector<Cell>& cells) : cells_(cells) {}

    /// Writes `text` from column `column` on; returns the column after it.
    int put(int column, std::string_view text, CellStyle style) {
        const ValidUtf8 valid(text);
        const std::string_view view = valid.view();
        ClusterIterator it(view);
        const int columns = static_cast<int>(cells_.size());
        for (Cluster cluster; it.next(cluster);) {
            const int width = cellWidth(view, cluster);
            // Both halves of a wide character must fit: on 80 columns one at column 79 would end
            // at 81 and is left out, as is one starting at column -1. Clusters of no width are not
            // drawn.
            if (width > 0 && column >= 0 && column + width <= columns) {
                cells_[static_cast<std::size_t>(column)] = {
                    withMarksCapped(view.substr(cluster.begin, cluster.end - cluster.begin)), style,
                    false};
                if (width == 2) {
                    // The flag keeps the right half from being printed as a space, which would
                    // shift the rest of the row.
                    cells_[static_cast<std::size_t>(column) + 1] = {{}, style, true};
                }
            }
            // Cut-off clusters count too, so text starting left of the row keeps its later
            // clusters in place.
            column += width;
        }
        return column;
    }

    int put(int column, const std::vector<Segment>& segments) {
        for (const Segment& s : segments) {
            column = put(column, s.text, s.style);
        }
        return column;
    }

  private:
    std::vector<Cell>& cells_;
};

/// `segments` cut to `columns`, ending in a dim "…" when they had to be cut.
std::vector<Segment> truncated(const std::vector<Segment>& segments, int columns) {
    if (widthOf(segments) <= columns) {
        return segments;
    }
    std::vector<Segment> out;
    // One column is kept for the ellipsis: seven letters cut to 5 columns become four letters and
    // the ellipsis. A wide character that no longer fits ends the text early, so the result can be
    // a column narrower than `columns`.
    int room = std::max(columns - 1, 0);
    for (const Segment& s : segments) {
        const ValidUtf8 valid(s.text);
        const std::string_view view = valid.view();
        std::size_t end = 0;
        ClusterIterator it(view);
        for (Cluster cluster; it.next(cluster);) {
            const int width = cellWidth(view, cluster);
            if (width > room) {
                room = 0;
                break;
            }
            room -= width;
            end = cluster.end;
        }
        out.push_back({std::string(view.substr(0, end)), s.style});
        if (end < view.size()) {
            break;
        }
    }
    if (columns > 0) {
        out.push_back({std::string(ellipsis), CellStyle::dim});
    }
    return out;
}

/// `segments`, one line in logical order, as the terminal shows it from left to right: one
/// segment per grapheme cluster, right-to-left runs reversed.
std::vector<Segment> inVisualOrder(const std::vector<Segment>& segments) {
    // The segments are joined before reordering, because the direction of a run can depend on the
    // text next to it.
    std::string line;
    std::vector<std::size_t> ends;  // where each segment ends in `line`
    for (const Segment& s : segments) {
        const ValidUtf8 valid(s.text);
        line += valid.view();
        ends.push_back(line.size());
    }
    std::vector<Segment> shown;
    for (VisualCluster& cluster : visualOrder(line)) {
        // The first end greater than the cluster's start belongs to its segment: with ends 2 and
        // 5, a cluster at byte 2 gets the second one. An empty segment ends where it starts, so it
        // is never picked.
        const auto segment =
            std::upper_bound(ends.begin(), ends.end(), cluster.begin) - ends.begin();
        shown.push_back(
            {std::move(cluster.text), segments[static_cast<std::size_t>(segment)].style});
    }
    return shown;
}

/// The logical rows of the reader, top to bottom.
enum Line : int {
    // The values index `lineNeed` and give the order on screen, so a new row needs an entry at the
    // same place in both.
    statusLine,
    gapAboveArea,
    topGuide,
    topTick,
    wordLine,
    bottomTick,
    bottomGuide,
    gapBelowArea,
    contextLine,
    progressLine,
    gapAboveControls,
    controlsLine,
    lineCount,
};

/// How much each row is needed: on a short terminal the rows needed least are left out.
constexpr std::array<int, lineCount> lineNeed = {9, 1, 5, 3, 10, 3, 5, 1, 7, 8, 1, 4};

/// The rows shown on a terminal of `rows` rows, in order.
std::vector<int> shownLines(int rows, bool finished) {
    std::array<int, lineCount> need = lineNeed;
    if (finished) {
        // Lifts the hints above the guides and the controls row: with five rows, a finished
        // reading keeps them and loses the top guide.
        need[bottomTick] = 6;  // holds the summary's key hints
    }
    std::vector<int> lines(lineCount);
    std::iota(lines.begin(), lines.end(), 0);
    // Stable, so of rows needed equally the upper one stays: five rows in mid-reading keep the
    // word line, status, progress, context and the top guide, not the bottom one.
    std::stable_sort(lines.begin(), lines.end(),
                     [&need](int a, int b) { return need[a] > need[b]; });
    lines.resize(static_cast<std::size_t>(std::clamp(rows, 0, static_cast<int>(lineCount))));
    std::sort(lines.begin(), lines.end());
    return lines;
}

/// The frame's text cut around its focus character, in logical order: before, focus, after.
std::vector<Segment> splitAtFocus(const Frame& frame) {
    const ValidUtf8 valid(frame.text);
    const std::string_view text = valid.view();
    const std::vector<Cluster> parts = clusters(text);
    const auto n = static_cast<std::int64_t>(parts.size());
    if (n == 0) {
        return {};
    }
    // The index counts grapheme clusters, not bytes. One outside the text moves to the nearest
    // end, so there is a focus piece whenever the text has clusters.
    const auto i = static_cast<std::size_t>(std::clamp<std::int64_t>(frame.orpIndex, 0, n - 1));
    return {
        {std::string(text.substr(0, parts[i].begin)), CellStyle::strong},
        {std::string(text.substr(parts[i].begin, parts[i].end - parts[i].begin)), CellStyle::focus},
        {std::string(text.substr(parts[i].end)), CellStyle::strong}};
}

std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// Each sequence starts with a reset, so a style replaces the one before it instead of adding to
// it: bold after the focus style is no longer red.
std::string_view sgr(CellStyle style) {
    switch (style) {
        case CellStyle::plain:
            return "\x1b[0m";
        case CellStyle::dim:
            return "\x1b[0;2m";
        case CellStyle::strong:
            return "\x1b[0;1m";
        case CellStyle::focus:
            return "\x1b[0;1;31m";
    }
    return "\x1b[0m";
}

}  // namespace

ReaderState readerStateOf(Player& player) {
    ReaderState state;
    state.frame = player.frame();
    state.isPlaying = player.isPlaying();
    state.isCountingDown = player.isCountingDown();
    state.finished = player.finished();
    state.progress = player.progress();
    state.wpm = player.wpm();
    state.effectiveWpm = player.effectiveWpm();
    state.timeLeftMs = player.timeLeftMs();
    if (state.frame) {
        state.sectionTitle = player.sectionTitle(state.frame->index);
    }
    state.wordCount = player.wordCount();
    state.readingSeconds = player.readingTimeSeconds();
    state.leadIn = leadInShown(player);
    if (state.frame) {
        state.context = player.context(state.frame->index);
    }
    return state;
}

// A wide character stands for two columns here. A row out of range, a negative one included,
// throws.
std::string ScreenCells::text(int row) const {
    std::string out;
    for (const Cell& cell : rows.at(static_cast<std::size_t>(row))) {
        if (!cell.continuation) {
            out += cell.text.empty() ? " " : cell.text;
        }
    }
    return out;
}

// A terminal of 80 columns gives 76, one of 120 gives 96. At 8 columns or fewer the margin is
// dropped, so 8 stays 8 while 9 gives 5.
int contentColumns(int columns) {
    return std::clamp(columns > 8 ? columns - 4 : columns, 0, widestContent);
}

int focusColumn(int columns) {
    return std::max(columns, 0) / 2;
}

ScreenCells layoutReaderScreen(const ReaderState& state, int columns, int rows) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    ScreenCells screen;
    screen.columns = columns;
    screen.rows.assign(static_cast<std::size_t>(rows),
                       std::vector<Cell>(static_cast<std::size_t>(columns)));

    const int width = contentColumns(columns);
    const int left = (columns - width) / 2;
    const int focus = focusColumn(columns);
    const auto centred = [&](RowPainter& row, const std::vector<Segment>& segments) {
        // Cut while still in logical order, so that the end of the text goes, also when it runs
        // from right to left; reordering comes last.
        const std::vector<Segment> fitted = truncated(segments, width);
        row.put(left + (width - widthOf(fitted)) / 2, inVisualOrder(fitted));
    };

    const std::vector<int> lines = shownLines(rows, state.finished);
    // Centres the rows: on 24 rows the 12 lines start at row 6. With 12 rows or fewer they fill
    // the screen from the top.
    const int top = (rows - static_cast<int>(lines.size())) / 2;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        RowPainter row(screen.rows[static_cast<std::size_t>(top) + k]);
        switch (lines[k]) {
            case statusLine: {
                // The speed is right-aligned, and cut short where it would run into the state.
                const std::string speed =
                    speedAndTimeLeftText(state.wpm, state.effectiveWpm, state.timeLeftMs);
                // The state stays whole; the section's title after it gives way to the speed.
                const std::string status =
                    stateAndSectionText(state.finished, state.isPlaying, state.sectionTitle);
                const int stateCells = cellWidth(stateText(state.finished, state.isPlaying));
                const int stateEnd = row.put(
                    left,
                    truncatedToCells(status, std::max(width - cellWidth(speed) - 2, stateCells)),
                    CellStyle::dim);
                // With a width of 30, a state of 10 cells and a speed of 20, the speed moves 2
                // columns to the right to keep the gap and is cut to the 18 cells left.
                const int speedAt = std::max(left + width - cellWidth(speed), stateEnd + 2);
                row.put(speedAt, truncatedToCells(speed, left + width - speedAt), CellStyle::dim);
                break;
            }
            case topGuide:
            case bottomGuide:
                row.put(left, repeated("\u2500", width), CellStyle::dim);
                // Painted over the rule, so it must come second.
                row.put(focus, lines[k] == topGuide ? "\u252C" : "\u2534", CellStyle::plain);
                break;
            case topTick:
                if (!state.finished) {
                    row.put(focus, "\u2502", CellStyle::plain);
                }
                break;
            case bottomTick:
                if (state.finished) {
                    centred(row, {{finishedHintText(), CellStyle::dim}});
                } else {
                    row.put(focus, "\u2502", CellStyle::plain);
                }
                break;
            case wordLine:
                if (state.finished) {
                    centred(row, {{summaryText(state.wordCount, state.readingSeconds),
                                   CellStyle::strong}});
                } else if (state.isCountingDown) {
                    centred(row, {{state.leadIn, CellStyle::dim}});
                } else if (state.frame) {
                    // The focus character on the focus column, what the line shows to its
                    // left before it.
                    const std::vector<Segment> shown = inVisualOrder(splitAtFocus(*state.frame));
                    // After reordering there is one segment per cluster, so what stands before the
                    // focus segment is what the terminal shows to its left.
                    const auto focusAt =
                        std::find_if(shown.begin(), shown.end(),
                                     [](const Segment& s) { return s.style == CellStyle::focus; });
                    const int leftOfFocus = widthOf(std::vector<Segment>(shown.begin(), focusAt));
                    // With "reading", index 2 and 80 columns, painting starts at 38 and the "a"
                    // lands on 40. A long word can start left of column 0; the painter cuts it
                    // there and the focus stays in place.
                    row.put(focus - leftOfFocus, shown);
                }
                break;
            case contextLine:
                centred(row, {{state.context.before, CellStyle::dim},
                              {state.context.current, CellStyle::strong},
                              {state.context.after, CellStyle::dim}});
                break;
            case progressLine: {
                // Half of 76 columns gives 38. The clamp keeps progress outside 0 to 1 from
                // overrunning the bar.
                const auto filled = static_cast<int>(
                    std::clamp<long long>(std::llround(state.progress * width), 0, width));
                row.put(row.put(left, repeated("\u2501", filled), CellStyle::plain),
                        repeated("\u2500", width - filled), CellStyle::dim);
                break;
            }
            case controlsLine: {
                const std::string controls = terminalControlsText(state.isPlaying);
                const std::string speed = "\u2193 " + std::to_string(state.wpm) + " \u2191";
                const int end = row.put(left, controls, CellStyle::dim);
                const int speedAt = std::max(left + (width - cellWidth(speed)) / 2, end + 2);
                const int speedEnd = row.put(speedAt, speed, CellStyle::dim);
                const std::string closeHint = closeHintText();
                const int hintAt = std::max(left + width - cellWidth(closeHint), speedEnd + 2);
                row.put(hintAt, closeHint, CellStyle::dim);
                break;
            }
            default:
                break;
        }
    }
    return screen;
}

std::string renderRow(const ScreenCells& cells, int row) {
    const std::vector<Cell>& line = cells.rows.at(static_cast<std::size_t>(row));
    std::size_t end = line.size();
    while (end > 0 && line[end - 1].text.empty() && !line[end - 1].continuation) {
        --end;
    }
    std::string out = "\x1b[" + std::to_string(row + 1) + ";1H";
    std::optional<CellStyle> current;
    for (std::size_t i = 0; i < end; ++i) {
        const Cell& cell = line[i];
        if (cell.continuation) {
            continue;
        }
        // A style is sent only when it changes. Blanks don't send theirs: no style here sets a
        // background or an underline, so a space looks the same in each.
        if (!cell.text.empty() && cell.style != current) {
            out += sgr(cell.style);
            current = cell.style;
        }
        out += cell.text.empty() ? " " : cell.text;
    }
    // Reset first, because a terminal may erase with the attributes in force. The erase removes
    // what a longer row drawn before left behind.
    out += "\x1b[0m\x1b[K";
    return out;
}

void TerminalTextMeasurer::setColumns(int columns) {
    // At least 1, as `width` divides by it.
    contentColumns_ = std::max(contentColumns(columns), 1);
}

double TerminalTextMeasurer::width(std::string_view line) const {
    const ValidUtf8 valid(line);
    // On 80 columns the content is 76 wide, so a line of 76 cells measures 620 points and one of
    // 38 cells 310.
    return static_cast<double>(cellWidth(valid.view())) * contextPoints / contentColumns_;
}

}  // namespace quillmark
