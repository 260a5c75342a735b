#pragma once

// The pause plan: which resolved candidates become real pauses, within a time budget that
// depends on the mode and the speed, each capped at a few word durations and spaced apart.

#include <cstdint>
#include <map>
#include <vector>

#include "pauses/BoundaryMap.hpp"
#include "pauses/PauseCandidates.hpp"

namespace quillmark {

/// Per-mode selection parameters.
struct ModeParameters {
    double budgetFraction = 0.0;  ///< share of the reading time granted to pauses
    double maxPauseFactor = 0.0;  ///< cap of one pause, in word durations
    std::int64_t minSpacing = 0;  ///< least token distance between two chosen pauses
};

const ModeParameters& modeParameters(SmartPauseMode mode);

/// The result of `selectPauses`.
struct PauseSelection {
    std::vector<PauseCandidate> selected;  ///< in the order chosen, durations capped
    std::vector<PauseCandidate> skipped;   ///< unchanged, in the order considered
    std::int64_t totalPauseMs = 0;
    std::int64_t budgetMs = 0;
};

/// Greedy budgeted selection over `candidates` for `wordCount` words at `wpm`.
PauseSelection selectPauses(const std::vector<PauseCandidate>& candidates, SmartPauseMode mode,
                            std::int64_t wordCount, std::int64_t wpm);

/// The smart-pause plan of one reading at one speed. An immutable value.
struct SmartPausePlan {
    std::vector<PauseCandidate> candidates;
    std::vector<PauseCandidate> selected;
    std::vector<PauseCandidate> skipped;
    std::int64_t totalPauseMs = 0;
    std::int64_t budgetMs = 0;
    BoundaryMap pauseMsByBoundaryIndex;

    /// For every chosen pause, its reason; derived from `selected` on demand, since only
    /// explanations read it.
    std::map<std::int64_t, PauseReason> reasonByBoundaryIndex() const;

    SmartPausePlan() = default;
    /// Builds the plan from resolved candidates, the reading's token count, the mode, the
    /// speed and a starting token index.
    SmartPausePlan(std::vector<PauseCandidate> candidates, std::int64_t tokenCount,
                   SmartPauseMode mode, std::int64_t wpm, std::int64_t startIndex);

    bool operator==(const SmartPausePlan&) const = default;
};

/// Why a candidate of a plan was not chosen.
enum class SkipCause { tooClose, overBudget };

/// For each entry of `plan.skipped` (same order), why it was skipped, derived from the plan and
/// the mode's parameters: `tooClose` when a pause chosen before it lies within the mode's spacing,
/// else `overBudget`. With mode `off` or a budget of 0 every skip is `overBudget`. `mode` must be
/// the one the plan was built with.
std::vector<SkipCause> skipCauses(const SmartPausePlan& plan, SmartPauseMode mode);

}  // namespace quillmark
