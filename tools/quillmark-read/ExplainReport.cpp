/*
 * Makes a reading from the repaired text and the options, then prints its plan as text: the
 * figures of the budget first, then one row for each candidate granted or skipped. rowsOf joins
 * the plan's separate lists into one in text order, and explainReport lays the rows out in columns
 * measured in terminal cells. A plan without rows gets a single line in place of the table.
 */
#include "tools/quillmark-read/ExplainReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "pauses/PausePlan.hpp"
#include "text/Text.hpp"
#include "tools/quillmark-read/OptionsReading.hpp"
#include "tools/quillmark-read/TerminalWidth.hpp"

namespace quillmark {
namespace {

/// The longest token shown whole in the table, in columns.
constexpr int tokenColumns = 16;

/// One row of the table: a candidate and what became of it.
struct Row {
    PauseCandidate candidate;
    std::optional<std::int64_t> grantedMs;  ///< none when skipped
    // Set exactly when `grantedMs` is not, which lets the report read it without a check.
    std::optional<SkipCause> cause;
};

std::string format(const char* pattern, auto... values) {
    // snprintf cuts the result at 255 bytes, so patterns must stay short; tokens are appended
    // outside this function.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

std::string padded(const std::string& text, int columns) {
    // Text of 5 cells padded to 7 gets 2 spaces; text wider than `columns` gets none, as max keeps
    // the count from going negative.
    return text +
           std::string(static_cast<std::size_t>(std::max(columns - cellWidth(text), 0)), ' ');
}

std::string_view causeText(SkipCause cause) {
    switch (cause) {
        case SkipCause::tooClose:
            return "too close to a pause granted before it";
        case SkipCause::overBudget:
            return "over the budget";
    }
    return {};
}

/// The plan's candidates in text order, each with the pause granted or the cause of its skip.
std::vector<Row> rowsOf(const SmartPausePlan& plan, SmartPauseMode mode) {
    std::vector<Row> rows;
    for (const PauseCandidate& c : plan.selected) {
        rows.push_back({c, c.durationMs, std::nullopt});
    }
    // Matched to plan.skipped by position, one cause for each skipped candidate.
    const std::vector<SkipCause> causes = skipCauses(plan, mode);
    for (std::size_t i = 0; i < plan.skipped.size(); ++i) {
        rows.push_back({plan.skipped[i], std::nullopt, causes[i]});
    }
    // A granted pause carries its capped duration; the table shows the proposed one beside it.
    std::map<std::int64_t, std::int64_t> proposedByIndex;
    // emplace keeps the first entry, so if two candidates share a boundary the earlier one's
    // proposal is shown.
    for (const PauseCandidate& c : plan.candidates) {
        proposedByIndex.emplace(c.tokenBoundaryIndex, c.durationMs);
    }
    for (Row& row : rows) {
        if (row.grantedMs) {
            row.candidate.durationMs = proposedByIndex[row.candidate.tokenBoundaryIndex];
        }
    }
    // Stable, so that rows at the same boundary keep the order built above, granted before
    // skipped.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.candidate.tokenBoundaryIndex < b.candidate.tokenBoundaryIndex;
    });
    return rows;
}

}  // namespace

std::string explainReport(std::string_view rawText, const ReadOptions& options,
                          const std::optional<TextStructure>& structure) {
    // Declared before the reading, whose text must outlive it.
    const ValidUtf8 valid(rawText);
    OptionsReading reading(valid.view(), options, structure);
    const Player& player = reading.player();
    const SmartPausePlan& plan = player.plan();
    const SmartPauseMode mode = player.pauseMode();
    const ModeParameters& parameters = modeParameters(mode);
    const auto tokenCount = static_cast<std::int64_t>(player.tokens().size());
    // The time of one word: 60000 / 300 wpm gives 200 ms.
    const double wordMs = 60000.0 / static_cast<double>(player.wpm());

    std::string out =
        format("Smart pauses at %lld wpm in mode %s, over %lld tokens (%lld words)\n",
               static_cast<long long>(player.wpm()), std::string(rawValue(mode)).c_str(),
               static_cast<long long>(tokenCount), static_cast<long long>(player.wordCount()));
    if (mode == SmartPauseMode::off) {
        out += "Mode off grants no smart pauses: budget 0 ms\n";
    } else {
        // The budget comes from the plan; the factors beside it are only printed, not multiplied
        // here.
        out +=
            format("Budget %lld ms = %lld tokens x %.2f ms x %g; granted %lld ms, %lld ms left\n",
                   static_cast<long long>(plan.budgetMs), static_cast<long long>(tokenCount),
                   wordMs, parameters.budgetFraction, static_cast<long long>(plan.totalPauseMs),
                   static_cast<long long>(plan.budgetMs - plan.totalPauseMs));
        // The cap is worked out again for display: with 200 ms a word and a factor of 2.5 it reads
        // 500 ms.
        out += format("Each pause at most %lld ms (%g word times), %lld tokens or more apart\n",
                      static_cast<long long>(std::llround(wordMs * parameters.maxPauseFactor)),
                      parameters.maxPauseFactor, static_cast<long long>(parameters.minSpacing));
    }
    out += format(
        "Planned %lld ms: %lld effective wpm (the status row and --json; the summary divides the "
        "words by the time the reading took)\n",
        static_cast<long long>(player.plannedTotalMs()),
        static_cast<long long>(player.effectiveWpm()));
    out += "\n";
    const std::vector<Row> rows = rowsOf(plan, mode);
    if (rows.empty()) {
        out += "No pause candidates.\n";
        return out;
    }
    // These widths must match the rows below: five digits and two spaces fill the 7 columns of
    // "after", and the token column is two wider than the longest token shown, which leaves a gap.
    out += padded("after", 7) + padded("token", tokenColumns + 2) + padded("reason", 20) +
           "proposed  granted  skipped because\n";
    for (const Row& row : rows) {
        const std::int64_t index = row.candidate.tokenBoundaryIndex;
        // TokenList does not check its index, so a boundary outside the list gets an empty cell
        // instead of a lookup.
        const std::string token =
            index >= 0 && index < tokenCount
                ? truncatedToCells(player.tokens()[static_cast<std::size_t>(index)], tokenColumns)
                : std::string();
        std::string line = format("%5lld  ", static_cast<long long>(index)) +
                           padded(token, tokenColumns + 2) +
                           padded(std::string(rawValue(row.candidate.reason)), 20) +
                           format("%5lld ms", static_cast<long long>(row.candidate.durationMs));
        if (row.grantedMs) {
            line += format("  %4lld ms", static_cast<long long>(*row.grantedMs));
        } else {
            line += "        -  " + std::string(causeText(*row.cause));
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace quillmark
