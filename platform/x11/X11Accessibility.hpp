#pragma once

// The selected text on X11: the PRIMARY selection, which holds whatever the user has selected
// last in any program.

#include <chrono>
#include <memory>

#include "platform/Accessibility.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Reads PRIMARY as UTF-8 text on a connection of its own. Any client may read it, so the
/// process is always trusted and there is nothing to prompt for.
class X11Accessibility final : public Accessibility {
  public:
    /// How long an owner that does not answer may keep us waiting.
    static constexpr std::chrono::milliseconds readBound{300};

    /// Connects to $DISPLAY; nothing when no X server answers.
    static std::unique_ptr<X11Accessibility> open();

    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override;

  private:
    explicit X11Accessibility(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
};

}  // namespace quillmark
