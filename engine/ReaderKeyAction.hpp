#pragma once

// The reader's key map, shared by every reader front end: which reader action a key stands for,
// and what each action does to the player.

#include <cstdint>

#include "engine/Player.hpp"

namespace quillmark {

/// Virtual key codes of the reader's keys: positions on the keyboard in the Macintosh ANSI
/// numbering, which every front end maps its own key events to.
inline constexpr std::uint16_t virtualKeyReturn = 36;
inline constexpr std::uint16_t virtualKeySpace = 49;
inline constexpr std::uint16_t virtualKeyEscape = 53;
inline constexpr std::uint16_t virtualKeyKeypadEnter = 76;
inline constexpr std::uint16_t virtualKeyLeftArrow = 123;
inline constexpr std::uint16_t virtualKeyRightArrow = 124;
inline constexpr std::uint16_t virtualKeyDownArrow = 125;
inline constexpr std::uint16_t virtualKeyUpArrow = 126;

/// The speed step of the faster and slower keys, in words per minute.
inline constexpr std::int64_t readerSpeedStep = 25;

/// The reader's key actions, numbered 0 to 9.
enum class ReaderKeyAction : std::uint8_t {
    close,             ///< close the reader
    restart,           ///< start the reading over from its first frame
    togglePlayback,    ///< pause when playing, play when paused
    previousSentence,  ///< jump back a sentence
    nextSentence,      ///< jump forward a sentence
    faster,            ///< raise the speed by 25 words per minute
    slower,            ///< lower the speed by 25 words per minute
    unhandled,         ///< not a reader key
    previousFrame,     ///< step back one frame
    nextFrame,         ///< step on one frame
};

/// A key as the reader's key map reads it: its virtual key code, and whether Shift was held,
/// which only the arrows of frame steps look at.
struct ReaderKey {
    // NOLINTNEXTLINE(google-explicit-constructor): a bare key code is a key without Shift
    ReaderKey(std::uint16_t code, bool shifted = false) : keyCode(code), shift(shifted) {}

    std::uint16_t keyCode;
    bool shift;

    bool operator==(const ReaderKey&) const = default;
};

/// The action of the key at virtual key code `keyCode`; `finished` is the player's flag, which
/// turns Space into a restart. Shift turns Left and Right into frame steps; otherwise
/// modifiers and characters play no part.
ReaderKeyAction readerKeyAction(std::uint16_t keyCode, bool finished, bool shift = false);

/// Carries out `action` on `player`: every action but `close`, which belongs to the owner of the
/// reader's window and does nothing here. While the player offers to resume, Space's toggle
/// takes the offer and Return's restart turns it down. True for every action but `unhandled`.
bool performReaderKeyAction(Player& player, ReaderKeyAction action);

}  // namespace quillmark
