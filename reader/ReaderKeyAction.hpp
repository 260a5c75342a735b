#pragma once

// The reader's key map: which reader action a key stands for.

#include <cstdint>

namespace quillmark {

/// The reader's key actions, numbered 0 to 7.
enum class ReaderKeyAction : std::uint8_t {
    close,             ///< close the reader
    restart,           ///< start the reading over from its first frame
    togglePlayback,    ///< pause when playing, play when paused
    previousSentence,  ///< jump back a sentence
    nextSentence,      ///< jump forward a sentence
    faster,            ///< raise the speed by 25 words per minute
    slower,            ///< lower the speed by 25 words per minute
    unhandled,         ///< not a reader key
};

/// The action of the key at virtual key code `keyCode` (see VirtualKeyCodes.hpp); `finished` is
/// the player's flag, which turns Space into a restart. Modifiers and characters play no part.
ReaderKeyAction readerKeyAction(std::uint16_t keyCode, bool finished);

}  // namespace quillmark
