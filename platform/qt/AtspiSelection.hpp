#pragma once

// The selection of the focused element as the accessibility bus (AT-SPI) reports it. Unlike
// X11's PRIMARY, which many programs keep after the user has clicked the selection away, it
// says when nothing is selected any more.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quillmark {

/// The focused element's selection, and the application it belongs to.
struct FocusedSelection {
    /// The selected text as UTF-8, several selections in document order one a line; empty when
    /// the element has nothing selected.
    std::string text;
    /// The process on the other end of the application's bus connection; 0 when the bus does
    /// not say.
    std::int32_t processIdentifier = 0;
};

/// Asks the accessibility bus, on connections of its own that live for one call, for the
/// element with keyboard focus in the active window and for its org.a11y.atspi.Text
/// selections. Needs a QCoreApplication; blocks the calling thread without running its event loop.
class AtspiSelection {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    /// Nothing when there is no answer by `deadline`: no accessibility bus, no active window
    /// or focused element in it, an element without text, or one with embedded objects (a web
    /// page's paragraphs) unless its selection is in its own text.
    static std::optional<FocusedSelection> read(Deadline deadline);
};

}  // namespace quillmark
