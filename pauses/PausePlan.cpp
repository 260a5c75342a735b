#include "pauses/PausePlan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

namespace quillmark {
namespace {

struct ParameterEntry {
    SmartPauseMode mode;
    ModeParameters parameters;
};

constexpr std::array<ParameterEntry, 4> parameterTable = {{
    {SmartPauseMode::off, {0.0, 0.0, std::numeric_limits<std::int64_t>::max()}},
    {SmartPauseMode::light, {0.05, 1.1, 18}},
    {SmartPauseMode::balanced, {0.1, 1.8, 12}},
    {SmartPauseMode::deep, {0.18, 2.6, 8}},
}};

constexpr bool tableInDeclarationOrder() {
    for (std::size_t i = 0; i < parameterTable.size(); ++i) {
        if (static_cast<std::size_t>(parameterTable[i].mode) != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableInDeclarationOrder());

/// The boundaries of the pauses chosen so far; tells whether a boundary lies closer than the
/// spacing to any of them by looking at its nearest neighbours on either side.
class ChosenBoundaries {
  public:
    explicit ChosenBoundaries(std::int64_t spacing) : spacing_(spacing) {}

    void add(std::int64_t index) { indices_.insert(index); }

    bool near(std::int64_t index) const {
        const auto above = indices_.lower_bound(index);
        if (above != indices_.end() && closer(*above, index)) {
            return true;
        }
        return above != indices_.begin() && closer(*std::prev(above), index);
    }

  private:
    /// Distance in unsigned arithmetic, so that no pair of indices can overflow.
    bool closer(std::int64_t a, std::int64_t b) const {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        return (a > b ? ua - ub : ub - ua) < static_cast<std::uint64_t>(spacing_);
    }

    std::int64_t spacing_;
    std::set<std::int64_t> indices_;
};

/// Same priority and same boundary: the two are considered in their list order.
bool sameRank(const PauseCandidate& a, const PauseCandidate& b) {
    return !priorityOrder(a, b) && !priorityOrder(b, a);
}

/// How many of the plan's candidates of `chosen`'s rank were considered before it. They were
/// considered in list order, and those skipped stand in `plan.skipped` from `runStart` on, so
/// the chosen one is where that run first departs from the list. Of equal candidates next to
/// each other the first is the chosen one, since a later equal one fits no better.
std::size_t chosenPositionInRun(const SmartPausePlan& plan, const PauseCandidate& chosen,
                                std::size_t runStart) {
    std::vector<PauseCandidate> run;
    std::copy_if(plan.candidates.begin(), plan.candidates.end(), std::back_inserter(run),
                 [&chosen](const PauseCandidate& c) { return sameRank(c, chosen); });
    std::size_t at = 0;
    while (at < run.size() && runStart + at < plan.skipped.size() &&
           run[at] == plan.skipped[runStart + at]) {
        ++at;
    }
    while (at > 0 && at < run.size() && run[at - 1] == run[at]) {
        --at;
    }
    return at;
}

}  // namespace

const ModeParameters& modeParameters(SmartPauseMode mode) {
    return parameterTable[static_cast<std::size_t>(mode)].parameters;
}

PauseSelection selectPauses(const std::vector<PauseCandidate>& candidates, SmartPauseMode mode,
                            std::int64_t wordCount, std::int64_t wpm) {
    const ModeParameters& parameters = modeParameters(mode);
    const double wordMs = 60000.0 / static_cast<double>(std::max<std::int64_t>(wpm, 1));
    const std::int64_t budget =
        std::llround(static_cast<double>(wordCount) * wordMs * parameters.budgetFraction);
    PauseSelection result;
    if (mode == SmartPauseMode::off || budget <= 0) {
        result.skipped = candidates;
        return result;
    }
    result.budgetMs = budget;
    std::vector<PauseCandidate> order = candidates;
    std::stable_sort(order.begin(), order.end(), priorityOrder);
    const std::int64_t cap = std::llround(wordMs * parameters.maxPauseFactor);
    ChosenBoundaries chosen(parameters.minSpacing);
    for (const PauseCandidate& candidate : order) {
        const std::int64_t duration = std::min(candidate.durationMs, cap);
        if (chosen.near(candidate.tokenBoundaryIndex) || result.totalPauseMs + duration > budget) {
            result.skipped.push_back(candidate);
            continue;
        }
        PauseCandidate pause = candidate;
        pause.durationMs = duration;
        result.selected.push_back(pause);
        result.totalPauseMs += duration;
        chosen.add(pause.tokenBoundaryIndex);
    }
    return result;
}

SmartPausePlan::SmartPausePlan(std::vector<PauseCandidate> all, std::int64_t tokenCount,
                               SmartPauseMode mode, std::int64_t wpm, std::int64_t startIndex)
    : candidates(std::move(all)) {
    const std::int64_t start = std::max<std::int64_t>(startIndex, 0);
    std::vector<PauseCandidate> eligible;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(eligible),
                 [start](const PauseCandidate& c) { return c.tokenBoundaryIndex >= start; });
    const std::int64_t remainingWords = tokenCount > start ? tokenCount - start : 0;
    PauseSelection selection = selectPauses(eligible, mode, remainingWords, wpm);
    selected = std::move(selection.selected);
    skipped = std::move(selection.skipped);
    totalPauseMs = selection.totalPauseMs;
    budgetMs = selection.budgetMs;
    for (const PauseCandidate& pause : selected) {
        pauseMsByBoundaryIndex[pause.tokenBoundaryIndex] = pause.durationMs;
        reasonByBoundaryIndex[pause.tokenBoundaryIndex] = pause.reason;
    }
}

std::vector<SkipCause> skipCauses(const SmartPausePlan& plan, SmartPauseMode mode) {
    std::vector<SkipCause> causes(plan.skipped.size(), SkipCause::overBudget);
    if (mode == SmartPauseMode::off || plan.budgetMs <= 0) {
        return causes;
    }
    // Both lists are in consideration order, so the pauses chosen before a skip are the
    // selected ones of higher rank, plus at most one of its own rank.
    ChosenBoundaries earlier(modeParameters(mode).minSpacing);
    std::size_t nextSelected = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < plan.skipped.size(); ++i) {
        const PauseCandidate& skip = plan.skipped[i];
        while (nextSelected < plan.selected.size() &&
               priorityOrder(plan.selected[nextSelected], skip)) {
            earlier.add(plan.selected[nextSelected].tokenBoundaryIndex);
            ++nextSelected;
        }
        if (i == 0 || !sameRank(plan.skipped[i - 1], skip)) {
            runStart = i;
        }
        bool close = earlier.near(skip.tokenBoundaryIndex);
        if (!close && nextSelected < plan.selected.size() &&
            sameRank(plan.selected[nextSelected], skip)) {
            close =
                i - runStart >= chosenPositionInRun(plan, plan.selected[nextSelected], runStart);
        }
        causes[i] = close ? SkipCause::tooClose : SkipCause::overBudget;
    }
    return causes;
}

}  // namespace quillmark
