#pragma once

// Keyboard events made up by the program, delivered as if the user had typed them.

namespace quillmark {

/// The event-synthesis service. All calls on the main thread.
class KeySynthesizer {
  public:
    virtual ~KeySynthesizer() = default;

    /// Whether events can be made here at all; false where the desktop has no input synthesis
    /// for clients (Wayland), so that no copy is tried.
    virtual bool canPost() const { return true; }

    /// Posts the desktop's copy chord (press, then release) to the focused application;
    /// posts nothing when the events cannot be made.
    virtual void postCopyChord() = 0;
};

}  // namespace quillmark
