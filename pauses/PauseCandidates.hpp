#pragma once

// Pause candidates: every place in a text where a smart pause could go, each with a reason,
// a priority and a proposed duration, reduced to one candidate per place.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pauses/Blocks.hpp"

namespace quillmark {

/// How much of the reading time smart pauses may take. Stored by its raw value.
enum class SmartPauseMode { off, light, balanced, deep };

/// The raw value ("off", "light", "balanced", "deep").
std::string_view rawValue(SmartPauseMode mode);
/// The mode with that raw value, or nothing.
std::optional<SmartPauseMode> smartPauseModeFromRaw(std::string_view raw);
/// All modes in declaration order (the order shown to the user).
const std::vector<SmartPauseMode>& allSmartPauseModes();

/// Why a pause is proposed. Each reason has a fixed priority and proposed duration.
enum class PauseReason {
    sectionBoundary,
    paragraphBoundary,
    sentenceEndDense,
    question,
    definition,
    keyClaim,
    conceptualTurn,
    sentenceEnd,
    longSentence,
    listItem,
    clauseBoundary,
};

/// The raw value in lower snake case ("section_boundary").
std::string_view rawValue(PauseReason reason);
std::int64_t priority(PauseReason reason);
std::int64_t durationMs(PauseReason reason);

/// A proposed pause after the token at `tokenBoundaryIndex`.
struct PauseCandidate {
    std::int64_t tokenBoundaryIndex = 0;
    PauseReason reason = PauseReason::sentenceEnd;
    std::int64_t priority = 0;
    std::int64_t durationMs = 0;

    bool operator==(const PauseCandidate&) const = default;
};

/// The candidate for `reason` at `index`, with the reason's priority and duration.
PauseCandidate makeCandidate(std::int64_t index, PauseReason reason);

/// The raw candidate list of a text, from its tokens. One boundary may carry
/// several candidates: first those of the sentence scan in token order, then the paragraph,
/// heading and list-item ends. `longSentence` is never raised: at a sentence end it would always
/// meet a sentence-end reason of higher priority, so no resolved list could keep it.
std::vector<PauseCandidate> detectCandidates(const TokenList& tokens);

/// The same, from block ends already found for the text (`blockEnds(tokens)`).
std::vector<PauseCandidate> detectCandidates(const TokenList& tokens, const BlockEnds& blocks);

/// Whether the sentence of tokens first..last (inclusive) is dense: 24 or more words, two or
/// more "," or ";" tokens (or their full-width, ideographic or Arabic forms), a number, a
/// parenthesis or a connective. False for a range that is empty or outside `tokens`.
bool isDenseSentence(const TokenList& tokens, std::int64_t first, std::int64_t last);

/// The order of resolved lists and of pause selection: priority descending, then boundary index
/// ascending.
bool priorityOrder(const PauseCandidate& a, const PauseCandidate& b);

/// At most one candidate per boundary (the highest priority, the first seen among equals),
/// ordered by priority descending, then boundary index ascending.
std::vector<PauseCandidate> resolveCandidates(const std::vector<PauseCandidate>& candidates);

}  // namespace quillmark
