#pragma once

// The pasteboard on the X11 CLIPBOARD selection, on connections of our own (Qt's clipboard
// re-decodes text, strips trailing NULs and waits up to 5 s per target, so it cannot copy a
// clipboard faithfully within a bound).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Pasteboard.hpp"
#include "platform/SessionServices.hpp"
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
    /// The data of all the snapshot's targets together: a clipboard that holds more is not
    /// copied (and so gets no copy chord).
    static constexpr std::size_t snapshotByteBound = std::size_t{256} << 20;
    /// Reading the clipboard's text.
    static constexpr std::chrono::milliseconds textBound{300};
    /// Waiting for the clipboard manager to save what we own.
    static constexpr std::chrono::milliseconds saveBound{3000};
    /// Starting the clipboard keeper until it owns CLIPBOARD: short enough that a program
    /// ended by a signal is gone within a second.
    static constexpr std::chrono::milliseconds keeperBound{600};

    /// Who serves what we owned on CLIPBOARD once this process is gone.
    enum class Heir {
        none,              ///< nobody: we owned nothing, or (see `problem`) the hand-over failed
        clipboardManager,  ///< the desktop's clipboard manager saved it
        keeper,            ///< the clipboard keeper took it over
    };
    struct HandedOver {
        Heir heir = Heir::none;
        std::string problem;  ///< why nobody serves what we owned; empty when all is well
    };

    /// Connects to $DISPLAY; nothing when no X server answers or it lacks XFixes. `keeper` is
    /// the clipboard keeper program (keeper/main.cpp).
    static std::unique_ptr<X11Pasteboard> open(std::filesystem::path keeper);

    std::int64_t changeCount() const override;
    std::optional<std::vector<PasteboardItem>> snapshot() override;
    FetchedText string() override;
    void clearContents() override;
    void writeItems(std::vector<PasteboardItem> items) override;

    /// Makes what we own on CLIPBOARD outlive this process; call just before exiting, once
    /// nothing will write to the pasteboard any more. After a quit from the menu the desktop's
    /// clipboard manager is asked to save it first (SAVE_TARGETS, up to `saveBound`); after a
    /// signal, or when no manager has saved it, the clipboard keeper takes it over (up to
    /// `keeperBound`). Nothing is started when we do not own CLIPBOARD.
    HandedOver handOver(QuitCause cause);

  private:
    X11Pasteboard(std::unique_ptr<X11Connection> connection, std::unique_ptr<ClipboardOwner> owner,
                  std::uint8_t xfixesFirstEvent, std::filesystem::path keeper);

    bool ownedByUs();
    /// Starts the clipboard keeper with what we own; empty on success, else what went wrong.
    std::string handToKeeper(const Ownership& ownership);

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
    std::unique_ptr<ClipboardOwner> owner_;
    std::filesystem::path keeper_;
    xcb_atom_t clipboard_;
    std::uint8_t ownerChangeEvent_;
    std::int64_t changeCount_ = 0;
    /// The property type of each target of the last snapshot, so that a restore serves the
    /// same type (TEXT, for one, comes as UTF8_STRING or STRING).
    std::unordered_map<std::string, xcb_atom_t> snapshotTypes_;
};

}  // namespace quillmark
