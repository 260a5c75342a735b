#pragma once

// Coming back to a long reading: who a reading is, the offer to go on where it stopped, and
// keeping where it stands when it closes.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Player.hpp"
#include "platform/PositionStore.hpp"

namespace quillmark {

/// A reading of more words than this is offered to resume where it stopped.
inline constexpr std::int64_t rememberedWordsAbove = 2000;

/// The identity of a reading of `text` from the file at `path` ("" for none): the BLAKE2b-256
/// digest of the text in hex, and the path. Nothing else of the text is kept.
ReadingIdentity readingIdentity(std::string_view text, std::string path);

/// Offers `player`, in its lead-in or not started yet (its reading built or still building),
/// to resume at the frame its reading stopped at last, when that is past its start (which only
/// a long reading is kept at).
void offerStoredPosition(Player& player, PositionStore& store, const ReadingIdentity& identity);

/// Keeps where `player` stands: the frame of a long reading (its start once finished), the
/// start of a file's short one (which "Recent" lists). While an offer to resume is still
/// unanswered, or the reading is still being built, a file keeps the place it had (its start
/// when new) and becomes the latest; nothing is kept of a short selection.
std::error_code keepPosition(const Player& player, PositionStore& store,
                             const ReadingIdentity& identity);

}  // namespace quillmark
