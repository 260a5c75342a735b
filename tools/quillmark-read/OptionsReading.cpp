/*
 * Lays the command line's options over the registered defaults in a settings store of its own,
 * then builds the player from that store, so the options have to be applied first.
 */
#include "tools/quillmark-read/OptionsReading.hpp"

#include "shell/Preferences.hpp"

namespace quillmark {
namespace {

/// The registered defaults, overridden by what the command line sets; never the user's store.
void applyOptions(UserDefaults& settings, const ReadOptions& options) {
    registerPreferenceDefaults(settings);
    // An option that was not given is empty and leaves the default standing; a given one is stored
    // as parsed, with no range check here.
    if (options.wpm) {
        settings.setInteger(wpmKey, *options.wpm);
    }
    if (options.chunkSize) {
        settings.setInteger(chunkSizeKey, *options.chunkSize);
    }
    if (options.smartPauseMode) {
        settings.setString(smartPauseModeKey, *options.smartPauseMode);
    }
    if (options.pauseStrength) {
        settings.setString(pauseStrengthKey, *options.pauseStrength);
    }
}

}  // namespace

OptionsReading::OptionsReading(std::string_view text, const ReadOptions& options,
                               const std::optional<TextStructure>& structure) {
    applyOptions(settings_, options);
    player_ = makePlayer(text, settings_, scheduler_, measurer_, structure);
}

}  // namespace quillmark
