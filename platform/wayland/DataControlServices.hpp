#pragma once

// The clipboard and the selection of a Wayland session as the platform's services, both read
// through one data-control connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Accessibility.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/wayland/DataControl.hpp"

namespace quillmark {

/// Reads the clipboard. Nothing is ever written: on Wayland no copy chord is sent, so there is
/// never a clipboard to put back, and no snapshot is taken.
class DataControlPasteboard final : public Pasteboard {
  public:
    explicit DataControlPasteboard(std::shared_ptr<DataControl> control)
        : control_(std::move(control)) {}

    std::int64_t changeCount() const override { return control_->clipboardChanges(); }
    std::optional<std::vector<PasteboardItem>> snapshot() override { return std::nullopt; }
    FetchedText string() override { return control_->text(DataControl::Selection::clipboard); }
    void clearContents() override {}
    void writeItems(std::vector<PasteboardItem>) override {}

  private:
    std::shared_ptr<DataControl> control_;
};

/// The primary selection: what the user selected last, in the application they selected it in
/// (Wayland compositors hand it only to the focused application, so it is that of the last one
/// where the user selected something). Any client may read it: always trusted.
class DataControlSelection final : public Accessibility {
  public:
    explicit DataControlSelection(std::shared_ptr<DataControl> control)
        : control_(std::move(control)) {}

    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override {
        return control_->text(DataControl::Selection::primary);
    }

  private:
    std::shared_ptr<DataControl> control_;
};

}  // namespace quillmark
