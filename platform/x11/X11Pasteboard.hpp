#pragma once

// The pasteboard on the X11 CLIPBOARD selection, on connections of our own (Qt's clipboard
// re-decodes text, strips trailing NULs and waits up to 5 s per target, so it cannot copy a
// clipboard faithfully within a bound).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Pasteboard.hpp"
#include "platform/x11/ClipboardOwner.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// CLIPBOARD holds one item on X11: its targets are the item's types, in the owner's order.
/// The change count moves with every change of owner that XFixes reports. While we own the
/// selection, reads are answered from memory: a request to ourselves would wait on ourselves.
class X11Pasteboard final : public Pasteboard {
  public:
    /// The whole snapshot, however many targets and however large.
    static constexpr std::chrono::milliseconds snapshotBound{1000};
    /// Reading the clipboard's text.
    static constexpr std::chrono::milliseconds textBound{300};
    /// Waiting for the clipboard manager to save what we own.
    static constexpr std::chrono::milliseconds saveBound{3000};

    /// Connects to $DISPLAY; nothing when no X server answers or it lacks XFixes.
    static std::unique_ptr<X11Pasteboard> open();

    std::int64_t changeCount() const override;
    std::optional<std::vector<PasteboardItem>> snapshot() override;
    std::optional<std::string> string() override;
    void clearContents() override;
    void writeItems(std::vector<PasteboardItem> items) override;

    /// Hands what we own on CLIPBOARD to the desktop's clipboard manager, so that it outlives
    /// this process; call before exiting. True when the manager has saved it.
    bool saveToClipboardManager();

  private:
    X11Pasteboard(std::unique_ptr<X11Connection> connection, std::unique_ptr<ClipboardOwner> owner,
                  std::uint8_t xfixesFirstEvent);

    bool ownedByUs();

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
    std::unique_ptr<ClipboardOwner> owner_;
    xcb_atom_t clipboard_;
    std::uint8_t ownerChangeEvent_;
    std::int64_t changeCount_ = 0;
    /// The property type of each target of the last snapshot, so that a restore serves the
    /// same type (TEXT, for one, comes as UTF8_STRING or STRING).
    std::unordered_map<std::string, xcb_atom_t> snapshotTypes_;
};

}  // namespace quillmark
