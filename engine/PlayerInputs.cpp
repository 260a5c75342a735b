/*
 * Looks stored strings up by exact match and falls back to the defaults when nothing matches.
 */
#include "engine/PlayerInputs.hpp"

#include <algorithm>

namespace quillmark {

double rhythmScaleForPauseStrength(std::string_view stored) {
    const auto byRaw = [](std::string_view raw) {
        return std::ranges::find(pauseStrengths, raw, &PauseStrength::raw);
    };
    const auto* found = byRaw(stored);
    // `defaultPauseStrength` must stay in `pauseStrengths`: the second lookup is dereferenced
    // unchecked.
    return (found != pauseStrengths.end() ? found : byRaw(defaultPauseStrength))->rhythmScale;
}

SmartPauseMode smartPauseModeForStored(std::string_view stored) {
    return smartPauseModeFromRaw(stored).value_or(defaultSmartPauseMode);
}

}  // namespace quillmark
