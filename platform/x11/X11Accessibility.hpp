#pragma once

// The selected text on X11: the PRIMARY selection, which holds whatever the user has selected
// last in any program, read only when the program that holds it is the one in front.

#include <chrono>
#include <memory>

#include "platform/Accessibility.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Reads PRIMARY as UTF-8 text on a connection of its own, when its owner's window belongs to
/// the application in front (`sameApplication`): a selection made earlier in another program
/// is not the one the user means, and reads as `NoText::notInFront`. Any client may read it,
/// so the process is always trusted and there is nothing to prompt for.
class X11Accessibility final : public Accessibility {
  public:
    /// How long an owner that does not answer may keep us waiting.
    static constexpr std::chrono::milliseconds readBound{300};

    /// Connects to $DISPLAY; nothing when no X server answers. `first`, when given, is asked
    /// before PRIMARY (a reader that asks the application itself, which knows when nothing
    /// is selected) and its answer stands, unless it could not tell (`NoText::noAnswer`).
    static std::unique_ptr<X11Accessibility> open(std::unique_ptr<Accessibility> first = nullptr);

    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override;

  private:
    X11Accessibility(std::unique_ptr<X11Connection> connection,
                     std::unique_ptr<Accessibility> first);

    /// PRIMARY, when the application in front holds it.
    FetchedText frontmostPrimary();

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
    std::unique_ptr<Accessibility> first_;
};

}  // namespace quillmark
