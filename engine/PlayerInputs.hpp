#pragma once

// How the stored reading preferences become player inputs. Stored values are never rejected:
// a string that matches nothing (or is absent) reads as the default.

#include <array>
#include <string_view>

#include "pauses/PauseCandidates.hpp"

namespace quillmark {

/// One stored `pauseStrength` value and the punctuation-pause multiplier it stands for.
struct PauseStrength {
    std::string_view raw;
    double rhythmScale;
};

/// The pause strengths in the order shown to the user; "normal" is the default.
inline constexpr std::array<PauseStrength, 3> pauseStrengths{{
    {"light", 0.6},
    {"normal", 1.0},
    {"strong", 1.5},
}};

inline constexpr std::string_view defaultPauseStrength = "normal";
inline constexpr SmartPauseMode defaultSmartPauseMode = SmartPauseMode::balanced;

/// The `rhythmScale` for a stored `pauseStrength`: 0.6, 1.0 or 1.5; 1.0 for anything else.
double rhythmScaleForPauseStrength(std::string_view stored);

/// The mode for a stored `smartPauseMode` (exact, case-sensitive raw value); balanced for
/// anything else.
SmartPauseMode smartPauseModeForStored(std::string_view stored);

}  // namespace quillmark
