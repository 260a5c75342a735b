#pragma once

// The pasteboard on Qt's clipboard, for sessions where the X11 pasteboard cannot run (Wayland
// without X11): enough to read the clipboard's text.

#include <QClipboard>
#include <QMetaObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.hpp"

namespace quillmark {

/// The text of Qt's clipboard `mode` (the clipboard, or the primary selection), read as every
/// pasteboard reads text: nothing when it is empty, no text when it offers none or its bytes are
/// not text, too large past `maxTextBytes` (Qt fetches it whole all the same). Needs a
/// QGuiApplication.
FetchedText qtClipboardText(QClipboard::Mode mode);

/// Qt re-decodes text and waits on unresponsive owners, so this pasteboard offers no snapshot
/// (a copy it took could not be put back faithfully, and the copy chord is never tried on it).
/// The change count follows Qt's `dataChanged`. Needs a QGuiApplication.
class QtClipboardPasteboard final : public Pasteboard {
  public:
    QtClipboardPasteboard();
    QtClipboardPasteboard(const QtClipboardPasteboard&) = delete;
    QtClipboardPasteboard& operator=(const QtClipboardPasteboard&) = delete;
    ~QtClipboardPasteboard() override;

    std::int64_t changeCount() const override { return changeCount_; }
    /// Always nothing.
    std::optional<std::vector<PasteboardItem>> snapshot() override;
    /// The text only when the clipboard offers text and its bytes are text; Qt fetches it
    /// whole, and past `maxTextBytes` it is too large all the same.
    FetchedText string() override;
    void clearContents() override;
    void writeItems(std::vector<PasteboardItem> items) override;

  private:
    std::int64_t changeCount_ = 0;
    QMetaObject::Connection changes_;
};

}  // namespace quillmark
