#pragma once

// The keys of the terminal reader, decoded from the bytes a terminal sends: plain characters,
// and the escape sequences of the arrow keys in both cursor-key modes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ReaderKeyAction.hpp"

namespace quillmark {

/// The virtual key code the terminal reader gives to q, its quit key.
inline constexpr std::uint16_t virtualKeyQ = 12;

/// Turns terminal input into the reader's keys (and q). Other keys are dropped whole; of the
/// modifiers of the arrow keys only Shift is kept. An escape byte that may begin a sequence is
/// held back until the next bytes or `flush()` say what it was.
class TerminalKeyDecoder {
  public:
    /// The keys completed by `bytes`.
    std::vector<ReaderKey> feed(std::string_view bytes);

    /// True while the input ends inside a possible escape sequence.
    bool waiting() const { return !pending_.empty(); }

    /// Ends the wait: a lone escape byte was the Escape key; an unfinished sequence is dropped.
    std::vector<ReaderKey> flush();

  private:
    std::string pending_;
};

}  // namespace quillmark
