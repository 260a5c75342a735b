#pragma once

// The selected text on X11: what the application in front says is selected, where it answers
// on the accessibility bus, else the PRIMARY selection, which holds whatever the user has
// selected last in any program, read only when the program that holds it is the one in front.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Accessibility.hpp"
#include "platform/qt/AtspiSelection.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Reads PRIMARY as UTF-8 text on a connection of its own, when its owner's window belongs to
/// the application in front (`sameApplication`): a selection made earlier in another program
/// is not the one the user means, and reads as `NoText::notInFront`. Any client may read it,
/// so the process is always trusted and there is nothing to prompt for.
class X11Accessibility final : public Accessibility {
  public:
    /// How long a read may keep us waiting, all its routes together.
    static constexpr std::chrono::milliseconds readBound{300};
    /// The part of it the application in front has to answer before PRIMARY is read instead.
    static constexpr std::chrono::milliseconds askBound{150};

    /// Asks the application in front what it has selected (`AtspiSelection::read`), by a
    /// deadline; nothing when it gave no answer.
    using SelectionAsker = std::function<std::optional<FocusedSelection>(Deadline)>;

    /// Connects to $DISPLAY; nothing when no X server answers. `ask`, when given, is asked
    /// before PRIMARY, which cannot tell a selection the user has clicked away: its answer
    /// stands ("" is nothing selected) unless it gave none, or the process it names is not
    /// the one of the window in front.
    static std::unique_ptr<X11Accessibility> open(SelectionAsker ask = nullptr);

    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override;

  private:
    X11Accessibility(std::unique_ptr<X11Connection> connection, SelectionAsker ask);

    /// What `ask_` answers for the application whose window `front` is; nothing when it
    /// could not tell.
    std::optional<FetchedText> askedSelection(xcb_window_t front, Deadline deadline);
    /// PRIMARY, when the application whose window `front` is holds it.
    FetchedText frontmostPrimary(xcb_window_t front, Deadline deadline);

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
    SelectionAsker ask_;
};

}  // namespace quillmark
