#pragma once

// The selection and the clipboard as a compositor hands them only to the application with the
// keyboard focus (a Wayland desktop without data-control, or without XWayland's copies): they
// can be read only once a window of ours has the focus.

#include "platform/FetchedText.hpp"

namespace quillmark {

/// All calls on the main thread, while a window of this program has the keyboard focus; at other
/// times they may give what was there when it last had it, or nothing.
class FocusedText {
  public:
    virtual ~FocusedText() = default;

    /// The primary selection's text, or nothing, or too large (as `Pasteboard::string` reads).
    virtual FetchedText selection() = 0;
    /// The clipboard's text, likewise.
    virtual FetchedText clipboard() = 0;
};

}  // namespace quillmark
