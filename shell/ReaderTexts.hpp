#pragma once

// The reader's user-facing texts that carry numbers or follow the reading's state, shared by
// every reader front end, in the user's language (Qt's translation system).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Player.hpp"
#include "text/Frames.hpp"

namespace quillmark {

/// The finished summary's line of key hints: "space replay · ← back a sentence · esc close".
std::string finishedHintText();
/// The controls row's reminder of the close key: "esc closes".
std::string closeHintText();
/// The terminal reader's controls row: "↩ replay  ← prev  space pause  → next", "play " while
/// paused (one width for both in English).
std::string terminalControlsText(bool isPlaying);

/// The status row's state: "Done" when finished, else "Reading" while playing (the lead-in
/// included), else "Paused".
std::string stateText(bool finished, bool isPlaying);

/// The state with the title of the section being read after it, "Reading · Chapter One"; the
/// state alone without a title.
std::string stateAndSectionText(bool finished, bool isPlaying, std::string_view sectionTitle);

/// The status row's speeds, "350 wpm · 312 effective".
std::string speedText(std::int64_t wpm, std::int64_t effectiveWpm);

/// The status row's speeds with the time left beside them, "350 wpm · 312 effective · 4:05
/// left".
std::string speedAndTimeLeftText(std::int64_t wpm, std::int64_t effectiveWpm,
                                 std::int64_t timeLeftMs);

/// What the lead-in shows now: "Resume at 42 %" (the progress at the frame offered) while the
/// built reading offers to resume, else the player's `leadIn`.
std::string leadInShown(const Player& player);

/// Seconds rounded to the nearest whole second (halves away from zero) as minutes and two-digit
/// seconds, "1:23"; no hours field, so 3725 seconds read "62:05".
std::string readingTimeText(double seconds);

/// The speed a finished reading had: `wordCount` over the whole seconds that `readingTimeText`
/// shows for `readingSeconds` (the unrounded time when that shows 0:00), rounded; 0 without
/// time. So the summary agrees with itself whatever the reading was (eased in, slowed down).
std::int64_t summaryWpm(std::int64_t wordCount, double readingSeconds);

/// The finished summary's first line, "412 words · 1:23 · 298 effective wpm" ("1 word" for
/// one), its speed the `summaryWpm` of the other two.
std::string summaryText(std::int64_t wordCount, double readingSeconds);

}  // namespace quillmark
