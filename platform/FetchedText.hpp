#pragma once

// Text fetched from another program (the selection, the clipboard), which may hold far more
// than anyone reads at a few words at a time, or something that is not text at all.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "text/PlainText.hpp"

namespace quillmark {

/// The most text fetched from another program. More is too large to read, and a transfer
/// stops as soon as it has passed this, so that a huge selection costs neither the time nor
/// the memory of fetching it whole.
inline constexpr std::size_t maxTextBytes = std::size_t{32} << 20;

/// Why a fetch gave no text.
enum class NoText {
    none,        ///< there is nothing: no selection, an empty clipboard
    notInFront,  ///< the selection belongs to an application other than the one in front
    notText,     ///< what is there is no text: no text type offered, or bytes that are not text
    noAnswer,    ///< its owner did not answer in time
};

/// What fetching text gave: the text, or none and why; `tooLarge` (with no text) when there
/// was more than `maxTextBytes` of it.
struct FetchedText {
    std::optional<std::string> text;
    bool tooLarge = false;
    NoText noText = NoText::none;  ///< when there is no text and it is not too large

    /// There was more than `maxTextBytes` of text.
    static FetchedText overBound() { return {std::nullopt, true}; }

    /// No text, for `why`.
    static FetchedText missing(NoText why) { return {std::nullopt, false, why}; }

    /// `bytes` of a type that holds text, fetched whole: too large when they are more than
    /// `maxTextBytes`, no text unless they are plain text (`isPlainText`), so that an owner
    /// that answers a text request with an image or a program is never read.
    static FetchedText of(std::string bytes) {
        if (bytes.size() > maxTextBytes) {
            return overBound();
        }
        if (!isPlainText(bytes)) {
            return missing(NoText::notText);
        }
        return {std::move(bytes)};
    }

    bool operator==(const FetchedText&) const = default;
};

}  // namespace quillmark
