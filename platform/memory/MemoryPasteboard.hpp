#pragma once

// The pasteboard in memory, for tests: scripted contents (their text read as any
// implementation reads it: too large past `maxTextBytes`, no text unless it is text), a
// snapshot that can be made to run over its bound, and a record of what was cleared and
// written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Pasteboard.hpp"

namespace quillmark {

class MemoryPasteboard final : public Pasteboard {
  public:
    /// The type that `string()` reads.
    static constexpr std::string_view textType = "text/plain;charset=utf-8";

    /// An item holding `text` as plain text.
    static PasteboardItem textItem(std::string text) {
        return PasteboardItem{{{std::string(textType), std::move(text)}}};
    }

    /// Another program puts `items` on the pasteboard (not recorded as a write).
    void replaceContents(std::vector<PasteboardItem> items) {
        items_ = std::move(items);
        ++changeCount_;
    }

    /// Makes `snapshot()` fail, as when an owner does not deliver within the bound.
    void setSnapshotOverBound(bool overBound) { snapshotOverBound_ = overBound; }

    const std::vector<PasteboardItem>& items() const { return items_; }
    int snapshotsTaken() const { return snapshotsTaken_; }
    int clears() const { return clears_; }
    const std::vector<std::vector<PasteboardItem>>& writes() const { return writes_; }

    std::int64_t changeCount() const override { return changeCount_; }

    std::optional<std::vector<PasteboardItem>> snapshot() override {
        ++snapshotsTaken_;
        if (snapshotOverBound_) {
            return std::nullopt;
        }
        return items_;
    }

    FetchedText string() override {
        for (const auto& item : items_) {
            for (const auto& [type, bytes] : item.data) {
                if (type == textType) {
                    return FetchedText::of(bytes);
                }
            }
        }
        return items_.empty() ? FetchedText{} : FetchedText::missing(NoText::notText);
    }

    void clearContents() override {
        ++clears_;
        items_.clear();
        ++changeCount_;
    }

    void writeItems(std::vector<PasteboardItem> items) override {
        writes_.push_back(items);
        items_.insert(items_.end(), items.begin(), items.end());
    }

  private:
    std::vector<PasteboardItem> items_;
    std::int64_t changeCount_ = 0;
    bool snapshotOverBound_ = false;
    int snapshotsTaken_ = 0;
    int clears_ = 0;
    std::vector<std::vector<PasteboardItem>> writes_;
};

}  // namespace quillmark
