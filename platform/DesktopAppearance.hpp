#pragma once

// The desktop's choice between dark and light, which "follow the desktop" takes.

namespace quillmark {

enum class ColorScheme {
    noPreference,  ///< the desktop says nothing: the toolkit's palette decides
    dark,
    light,
};

/// Asked when a reading opens, on the main thread; answers within a bounded wait.
class DesktopAppearance {
  public:
    virtual ~DesktopAppearance() = default;

    virtual ColorScheme colorScheme() = 0;
};

}  // namespace quillmark
