#pragma once

// The user's preferences: their keys and defaults in one table, their registration, and the
// building of a player from them. No GUI: the terminal reader links this too.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Player.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TextMeasurer.hpp"
#include "pauses/PauseCandidates.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

inline constexpr std::string_view wpmKey = "wpm";                        ///< integer
inline constexpr std::string_view chunkSizeKey = "chunkSize";            ///< integer
inline constexpr std::string_view smartPauseModeKey = "smartPauseMode";  ///< string
inline constexpr std::string_view speedRampKey = "speedRamp";            ///< Boolean
inline constexpr std::string_view pauseStrengthKey = "pauseStrength";    ///< string
inline constexpr std::string_view openAtLoginKey = "openAtLogin";        ///< Boolean
inline constexpr std::string_view hasSeenTourKey = "hasSeenTour";        ///< Boolean
/// The reader panel's colours: "dark" (the default), "light", "highContrast" or "desktop".
inline constexpr std::string_view panelColorsKey = "panelColors";  ///< string
/// The focus character's colour: "red" (the default), "blue" or "orange".
inline constexpr std::string_view focusColorKey = "focusColor";  ///< string
/// The reader panel with its text, in percent of the specified size: 80 to 200 (100).
inline constexpr std::string_view textSizeKey = "textSize";                            ///< integer
inline constexpr std::string_view longerWordsStayLongerKey = "longerWordsStayLonger";  ///< Boolean

/// Every preference key with its default, in one table.
const std::vector<std::pair<std::string, DefaultsValue>>& preferenceDefaults();

/// Registers the defaults in the store's registration domain (never persisted). Called once at
/// launch, before anything reads them.
void registerPreferenceDefaults(UserDefaults& store);

/// The stored values that a reading starts from, mapped to the player's inputs. The speed and
/// the chunk size are as stored; the player bounds them.
struct ReadingPreferences {
    std::int64_t wpm = 0;
    std::int64_t chunkSize = 0;
    SmartPauseMode smartPauseMode = SmartPauseMode::balanced;
    bool speedRamp = false;
    double rhythmScale = 1.0;
    bool longerWordsStayLonger = false;
};

/// Reads the current values: a mode or a pause strength that matches none of its raw values
/// reads as the default.
ReadingPreferences readReadingPreferences(const UserDefaults& store);

/// A player for `text` (with the blocks of `structure` when its markup gave them) built from the
/// current values in `store`, whose every speed change is written back to `wpm` in the store.
/// The store, the scheduler and the measurer must outlive the player.
std::unique_ptr<Player> makePlayer(std::string_view text, UserDefaults& store, Scheduler& scheduler,
                                   const TextMeasurer& contextMeasurer,
                                   const std::optional<TextStructure>& structure = std::nullopt);

/// A player as `makePlayer` gives for a selection's `text`, that starts before its reading is
/// built: it shows the lead-in's text at once, and `build` (a pure function of the text it is
/// given and the values, for any thread) gives the reading of `text` to hand it with
/// `Player::complete`.
struct BuildingPlayer {
    std::unique_ptr<Player> player;
    std::function<Reading(std::string text)> build;
};
BuildingPlayer makeBuildingPlayer(std::string_view text, UserDefaults& store, Scheduler& scheduler,
                                  const TextMeasurer& contextMeasurer);

/// The reading of `text` built with `preferences`' chunk size, rhythm and word lengths, its
/// blocks from `structure` when its markup gave them. A pure function, for any thread.
Reading buildReadingWith(const ReadingPreferences& preferences, std::string text,
                         const std::optional<TextStructure>& structure);

/// A player of `preferences` (read from `store`) that shows `leadIn` until its reading is
/// handed over (`Player::complete`, `Player::completeOpening`); every speed change is
/// written back to the store, which must outlive it with the scheduler and the measurer.
std::unique_ptr<Player> makeAwaitingPlayer(std::string leadIn,
                                           const ReadingPreferences& preferences,
                                           UserDefaults& store, Scheduler& scheduler,
                                           const TextMeasurer& contextMeasurer);

}  // namespace quillmark
