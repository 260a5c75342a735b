#pragma once

// The settings window: created on the first show, only hidden when closed, and the activation
// policy switched to regular while it is up.

#include <functional>
#include <memory>

#include "platform/Application.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/LoginItem.hpp"
#include "platform/UserDefaults.hpp"
#include "shell/Activation.hpp"
#include "widgets/TitledWindow.hpp"

namespace quillmark {

/// Owns the settings window, which lives from its first show to the end of the controller. The
/// services must outlive it. All calls on the main thread.
class SettingsWindowController {
  public:
    SettingsWindowController(UserDefaults& store, GlobalShortcuts& shortcuts, LoginItem& loginItem,
                             Activation& activation, Application& application);
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;
    ~SettingsWindowController();

    /// Brings the settings window forward, creating it on the first call with a form whose
    /// "How Quillmark works…" runs `onShowTour`; later calls keep the first `onShowTour`.
    void show(std::function<void()> onShowTour);

    /// The settings window; none before the first show.
    TitledWindow* window() const { return window_.get(); }

  private:
    UserDefaults& store_;
    GlobalShortcuts& shortcuts_;
    LoginItem& loginItem_;
    Activation& activation_;
    Application& application_;
    std::unique_ptr<TitledWindow> window_;
};

}  // namespace quillmark
