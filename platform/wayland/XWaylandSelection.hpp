#pragma once

// The selection on a Wayland desktop without data-control whose compositor keeps XWayland's
// PRIMARY in step with the Wayland primary selection (Mutter): PRIMARY read from XWayland,
// whoever holds it, since for every Wayland application the compositor's own window does.

#include <chrono>
#include <memory>

#include "platform/Accessibility.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

class XWaylandSelection final : public Accessibility {
  public:
    /// How long an owner that does not answer may keep us waiting.
    static constexpr std::chrono::milliseconds readBound{300};

    /// Connects to XWayland ($DISPLAY); nothing when it does not answer.
    static std::unique_ptr<XWaylandSelection> open();

    bool isTrusted() const override { return true; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override;

  private:
    explicit XWaylandSelection(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<X11Connection> connection_;
    SelectionReader reader_;
};

}  // namespace quillmark
