#include "shell/ReadingPositions.hpp"

#include <sodium.h>

#include <array>
#include <utility>

namespace quillmark {

ReadingIdentity readingIdentity(std::string_view text, std::string path) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                       0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return {std::string(hex.data()), std::move(path)};
}

void offerStoredPosition(Player& player, PositionStore& store, const ReadingIdentity& identity) {
    // Only a long reading is kept past its start, so a place past it is a long reading's.
    if (const std::optional<std::int64_t> frame = store.position(identity); frame && *frame > 0) {
        player.offerResume(*frame);
    }
}

std::error_code keepPosition(const Player& player, PositionStore& store,
                             const ReadingIdentity& identity) {
    if (player.building() || player.resumeOffer()) {
        // Not started yet: a file still becomes the latest read, at the place it had.
        return identity.path.empty()
                   ? std::error_code()
                   : store.remember(identity, store.position(identity).value_or(0));
    }
    // An opening is only handed over for a document far longer than a remembered reading.
    const bool isLong = player.partial() || player.wordCount() > rememberedWordsAbove;
    if (!isLong && identity.path.empty()) {
        return {};
    }
    const std::int64_t frame =
        isLong && !player.finished() && player.frame() ? player.frame()->index : 0;
    return store.remember(identity, frame);
}

}  // namespace quillmark
