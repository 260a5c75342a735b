#pragma once

// The desktop's tray: whether one is there to hold the application's icon, and word when one
// appears (a panel started after Quillmark, or restarted).

#include <functional>

namespace quillmark {

/// Follows one kind of tray, or several. Main thread only.
class TrayWatch {
  public:
    virtual ~TrayWatch() = default;

    /// Whether a tray is there now.
    virtual bool trayPresent() = 0;

    /// Calls `onTrayAppeared` whenever a tray appears from now on; replaces an earlier callback.
    virtual void whenTrayAppears(std::function<void()> onTrayAppeared) = 0;
};

}  // namespace quillmark
