#pragma once

// The general pasteboard (the clipboard): items, each with data under one or more types.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FetchedText.hpp"

namespace quillmark {

/// One pasteboard item: the data of each of its types, in the order the item lists them.
struct PasteboardItem {
    std::vector<std::pair<std::string, std::string>> data;  ///< (type, bytes)

    bool operator==(const PasteboardItem&) const = default;
};

/// The system pasteboard. All calls on the main thread.
class Pasteboard {
  public:
    virtual ~Pasteboard() = default;

    /// A number that moves whenever the contents change, whoever changes them.
    virtual std::int64_t changeCount() const = 0;

    /// Copies of every item, in order, each with the data of every type it lists (a type whose
    /// data does not come is skipped); nothing when the contents cannot all be read within the
    /// implementation's bounds (of time, and of size in all), since a partial copy cannot be
    /// put back faithfully.
    virtual std::optional<std::vector<PasteboardItem>> snapshot() = 0;

    /// The contents as plain text, or nothing when they hold no text; too large when the text
    /// is more than `maxTextBytes`.
    virtual FetchedText string() = 0;

    /// Takes the pasteboard over with no contents.
    virtual void clearContents() = 0;

    /// Puts `items` on the pasteboard, after `clearContents`.
    virtual void writeItems(std::vector<PasteboardItem> items) = 0;
};

}  // namespace quillmark
