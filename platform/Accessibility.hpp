#pragma once

// What the accessibility service says about the focused element of the frontmost application.

#include "platform/FetchedText.hpp"

namespace quillmark {

/// The accessibility service. All calls on the main thread.
class Accessibility {
  public:
    virtual ~Accessibility() = default;

    /// Whether this process may read other applications' elements.
    virtual bool isTrusted() const = 0;

    /// Asks the system to prompt the user to grant that trust; returns at once.
    virtual void requestTrust() = 0;

    /// The text selected in the focused element, unchanged, or nothing when there is no
    /// focused element, it does not answer or it has no text selection; too large when the
    /// selection holds more than `maxTextBytes`.
    virtual FetchedText focusedSelectedText() = 0;
};

}  // namespace quillmark
