#pragma once

// The tour window: built afresh for every showing, dropped when it closes, and the activation
// policy switched to regular while it is up.

#include <functional>
#include <memory>

#include "platform/Application.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "shell/Activation.hpp"
#include "widgets/TitledWindow.hpp"

namespace quillmark {

/// Owns the tour window while it exists. Created once and kept for the life of the process; the
/// services must outlive it. All calls on the main thread.
class TourWindowController {
  public:
    /// `onShowSettings` runs on the Settings shortcut in the tour window. The tour names the
    /// reading hotkey of `shortcuts` as it is set, following its changes.
    TourWindowController(Activation& activation, Application& application,
                         GlobalShortcuts& shortcuts, std::function<void()> onShowSettings);
    TourWindowController(const TourWindowController&) = delete;
    TourWindowController& operator=(const TourWindowController&) = delete;
    ~TourWindowController();

    /// Brings the tour forward on the page it shows, or builds it on its first page. The try-it
    /// button closes the tour without reactivating the previous application, then runs
    /// `onTryNow` (even when this controller is gone by then).
    void show(std::function<void()> onTryNow);

    /// Hides and drops the tour window, if any, and lets `restoreAccessoryMode` decide the
    /// activation policy.
    void close(bool reactivatePrevious);

    /// The tour window while it exists.
    TitledWindow* window() const { return window_.get(); }

  private:
    void bringForward();
    void windowWillClose();
    /// Gives up the window (deleted once the event it may be handling is done); its id.
    WindowId dropWindow();

    Activation& activation_;
    Application& application_;
    GlobalShortcuts& shortcuts_;
    std::function<void()> onShowSettings_;
    std::unique_ptr<TitledWindow> window_;
    DefaultsObservation hotkeyObservation_;
    /// Expires with the controller: callbacks kept by a window check it before using `this`.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

}  // namespace quillmark
