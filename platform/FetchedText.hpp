#pragma once

// Text fetched from another program (the selection, the clipboard), which may hold far more
// than anyone reads at a few words at a time.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace quillmark {

/// The most text fetched from another program. More is too large to read, and a transfer
/// stops as soon as it has passed this, so that a huge selection costs neither the time nor
/// the memory of fetching it whole.
inline constexpr std::size_t maxTextBytes = std::size_t{32} << 20;

/// What fetching text gave: the text, or none; `tooLarge` (with no text) when there was more
/// than `maxTextBytes` of it.
struct FetchedText {
    std::optional<std::string> text;
    bool tooLarge = false;

    /// There was more than `maxTextBytes` of text.
    static FetchedText overBound() { return {std::nullopt, true}; }

    /// `text` as fetched whole: too large when it holds more than `maxTextBytes`.
    static FetchedText of(std::optional<std::string> text) {
        if (text && text->size() > maxTextBytes) {
            return overBound();
        }
        return {std::move(text)};
    }

    bool operator==(const FetchedText&) const = default;
};

}  // namespace quillmark
