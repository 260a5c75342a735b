/*
 * Turns stored preferences into players and readings. `readReadingPreferences` takes one snapshot
 * of the store, and that snapshot feeds the `Player` constructors and `buildReading`, so a player
 * and its reading agree even when a setting changes meanwhile. Both ways of making a player end in
 * `storingSpeed`, which carries speed changes back to the store.
 */
#include "shell/Preferences.hpp"

#include "engine/PlayerInputs.hpp"

namespace quillmark {

const std::vector<std::pair<std::string, DefaultsValue>>& preferenceDefaults() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values have the exact types that the typed reads ask for: `std::int64_t`, `bool`
    // or `std::string`.
    static const std::vector<std::pair<std::string, DefaultsValue>> defaults{
        {std::string(wpmKey), std::int64_t{350}},
        {std::string(chunkSizeKey), std::int64_t{1}},
        {std::string(smartPauseModeKey), std::string(rawValue(defaultSmartPauseMode))},
        {std::string(speedRampKey), false},
        {std::string(pauseStrengthKey), std::string(defaultPauseStrength)},
        {std::string(openAtLoginKey), false},
        {std::string(hasSeenTourKey), false},
        {std::string(panelColorsKey), std::string("dark")},
        {std::string(focusColorKey), std::string("red")},
        {std::string(textSizeKey), std::int64_t{100}},
        {std::string(longerWordsStayLongerKey), false},
    };
    return defaults;
}

void registerPreferenceDefaults(UserDefaults& store) {
    store.registerDefaults(preferenceDefaults());
}

ReadingPreferences readReadingPreferences(const UserDefaults& store) {
    // The two strings have a fallback here for a missing value. The integers and Booleans have
    // none, so an unset speed reads as 350 only once the defaults are registered.
    return ReadingPreferences{
        .wpm = store.integer(wpmKey),
        .chunkSize = store.integer(chunkSizeKey),
        .smartPauseMode = smartPauseModeForStored(
            store.string(smartPauseModeKey).value_or(std::string(rawValue(defaultSmartPauseMode)))),
        .speedRamp = store.boolean(speedRampKey),
        .rhythmScale = rhythmScaleForPauseStrength(
            store.string(pauseStrengthKey).value_or(std::string(defaultPauseStrength))),
        .longerWordsStayLonger = store.boolean(longerWordsStayLongerKey),
    };
}

namespace {

/// Writes every speed change of `player` back to the store.
std::unique_ptr<Player> storingSpeed(std::unique_ptr<Player> player, UserDefaults& store) {
    // The callback holds the store by reference. It is set after construction, so a speed that the
    // constructor settles on is not written back through it.
    player->setOnWpmChange([&store](std::int64_t wpm) { store.setInteger(wpmKey, wpm); });
    return player;
}

}  // namespace

std::unique_ptr<Player> makePlayer(std::string_view text, UserDefaults& store, Scheduler& scheduler,
                                   const TextMeasurer& contextMeasurer,
                                   const std::optional<TextStructure>& structure) {
    const ReadingPreferences preferences = readReadingPreferences(store);
    return storingSpeed(
        std::make_unique<Player>(text, preferences.wpm, preferences.chunkSize,
                                 preferences.smartPauseMode, preferences.speedRamp,
                                 preferences.rhythmScale, scheduler, contextMeasurer, structure,
                                 preferences.longerWordsStayLonger),
        store);
}

BuildingPlayer makeBuildingPlayer(std::string_view text, UserDefaults& store, Scheduler& scheduler,
                                  const TextMeasurer& contextMeasurer) {
    const ReadingPreferences preferences = readReadingPreferences(store);
    // Taken from the text before any reading exists, so the panel has words to show at once.
    std::string leadIn = leadInPreview(text, preferences.chunkSize);
    return {makeAwaitingPlayer(std::move(leadIn), preferences, store, scheduler, contextMeasurer),
            [preferences](std::string text) {
                return buildReadingWith(preferences, std::move(text), std::nullopt);
            }};
}

Reading buildReadingWith(const ReadingPreferences& preferences, std::string text,
                         const std::optional<TextStructure>& structure) {
    // Speed, smart pause mode and ramp are left out: they go to the player, not into the reading.
    return buildReading(std::move(text), preferences.chunkSize, preferences.rhythmScale, structure,
                        preferences.longerWordsStayLonger);
}

std::unique_ptr<Player> makeAwaitingPlayer(std::string leadIn,
                                           const ReadingPreferences& preferences,
                                           UserDefaults& store, Scheduler& scheduler,
                                           const TextMeasurer& contextMeasurer) {
    // `Player::Building` picks the constructor without a reading. Chunk size and rhythm are not
    // passed, as they come with the reading handed over later.
    return storingSpeed(std::make_unique<Player>(Player::Building{std::move(leadIn)},
                                                 preferences.wpm, preferences.smartPauseMode,
                                                 preferences.speedRamp, scheduler, contextMeasurer),
                        store);
}

}  // namespace quillmark
