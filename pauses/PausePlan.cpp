#include "pauses/PausePlan.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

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
/// spacing to any of them. Chosen pauses lie at least the spacing apart, so each window of
/// `spacing` consecutive indices holds at most one of them, and a boundary can only be too close
/// to the one in its own window or in the window on either side. The windows are kept in an
/// open-addressed table: a speed change makes and drops thousands of them at once.
class ChosenBoundaries {
  public:
    explicit ChosenBoundaries(std::int64_t spacing)
        : spacing_(std::max<std::int64_t>(spacing, 1)) {}

    /// Records a chosen pause; it must not be near any recorded one.
    void add(std::int64_t index) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        Slot& slot = slots_[slotOf(window(index))];
        count_ += slot.window == noWindow ? 1 : 0;
        slot = {window(index), index};
    }

    bool near(std::int64_t index) const {
        if (count_ == 0) {
            return false;
        }
        const std::int64_t w = window(index);
        for (const std::int64_t neighbour : {w - 1, w, w + 1}) {
            const Slot& slot = slots_[slotOf(neighbour)];
            if (slot.window != noWindow && closer(slot.index, index)) {
                return true;
            }
        }
        return false;
    }

  private:
    /// Below every window number (those are clamped above it): marks an empty slot, and a
    /// neighbour of the lowest window that is looked up finds no pause.
    static constexpr std::int64_t noWindow = std::numeric_limits<std::int64_t>::min();

    struct Slot {
        std::int64_t window = noWindow;
        std::int64_t index = 0;
    };

    /// The window holding `index`, rounded toward minus infinity; a window number stays far
    /// from the ends of the range, so its neighbours never overflow.
    std::int64_t window(std::int64_t index) const {
        const std::int64_t w = index / spacing_ - (index % spacing_ < 0 ? 1 : 0);
        return std::clamp<std::int64_t>(w, std::numeric_limits<std::int64_t>::min() + 1,
                                        std::numeric_limits<std::int64_t>::max() - 1);
    }

    /// Distance in unsigned arithmetic, so that no pair of indices can overflow.
    bool closer(std::int64_t a, std::int64_t b) const {
        const auto ua = static_cast<std::uint64_t>(a);
        const auto ub = static_cast<std::uint64_t>(b);
        return (a > b ? ua - ub : ub - ua) < static_cast<std::uint64_t>(spacing_);
    }

    /// The slot holding window `w`, or the empty one where it would go: probing on from a
    /// multiplicative hash into a table of a power of two slots, at most half of them used.
    std::size_t slotOf(std::int64_t w) const {
        const std::size_t mask = slots_.size() - 1;
        auto at =
            static_cast<std::size_t>((static_cast<std::uint64_t>(w) * 0x9E3779B97F4A7C15ULL) >>
                                     (64 - std::countr_zero(slots_.size())));
        while (slots_[at].window != w && slots_[at].window != noWindow) {
            at = (at + 1) & mask;
        }
        return at;
    }

    void grow() {
        const std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, 2 * slots_.size())));
        for (const Slot& slot : old) {
            if (slot.window != noWindow) {
                slots_[slotOf(slot.window)] = slot;
            }
        }
    }

    std::int64_t spacing_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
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
    // Resolved lists come sorted already; sort a copy only when they are not.
    std::vector<PauseCandidate> sorted;
    if (!std::is_sorted(candidates.begin(), candidates.end(), priorityOrder)) {
        sorted = candidates;
        std::stable_sort(sorted.begin(), sorted.end(), priorityOrder);
    }
    const std::vector<PauseCandidate>& order = sorted.empty() ? candidates : sorted;
    result.skipped.reserve(order.size());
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
    const auto isEligible = [start](const PauseCandidate& c) {
        return c.tokenBoundaryIndex >= start;
    };
    std::vector<PauseCandidate> someEligible;
    const bool allEligible = std::all_of(candidates.begin(), candidates.end(), isEligible);
    if (!allEligible) {
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(someEligible),
                     isEligible);
    }
    const std::int64_t remainingWords = tokenCount > start ? tokenCount - start : 0;
    PauseSelection selection =
        selectPauses(allEligible ? candidates : someEligible, mode, remainingWords, wpm);
    selected = std::move(selection.selected);
    skipped = std::move(selection.skipped);
    totalPauseMs = selection.totalPauseMs;
    budgetMs = selection.budgetMs;
    std::vector<BoundaryMap::Entry> byIndex;
    byIndex.reserve(selected.size());
    for (const PauseCandidate& pause : selected) {
        byIndex.emplace_back(pause.tokenBoundaryIndex, pause.durationMs);
    }
    pauseMsByBoundaryIndex = BoundaryMap(std::move(byIndex));
}

std::map<std::int64_t, PauseReason> SmartPausePlan::reasonByBoundaryIndex() const {
    std::map<std::int64_t, PauseReason> reasons;
    for (const PauseCandidate& pause : selected) {
        reasons[pause.tokenBoundaryIndex] = pause.reason;
    }
    return reasons;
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
