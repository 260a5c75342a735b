/*
 * Builds the window on the first `show`, reuses it afterwards, and moves the process between
 * activation policies around it. `show` makes the policy regular; the close handler passes the
 * window's id to `Activation`, which returns to accessory once no other titled window remains.
 */
#include "settings/SettingsWindowController.hpp"

#include <QCoreApplication>

#include <utility>

#include "settings/SettingsView.hpp"

namespace quillmark {

SettingsWindowController::SettingsWindowController(UserDefaults& store, GlobalShortcuts& shortcuts,
                                                   LoginItem& loginItem, Activation& activation,
                                                   Application& application)
    : store_(store),
      shortcuts_(shortcuts),
      loginItem_(loginItem),
      activation_(activation),
      application_(application) {}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(std::function<void()> onShowTour) {
    if (!window_) {
        auto* view = new SettingsView(store_, shortcuts_, loginItem_, std::move(onShowTour));
        window_ = std::make_unique<TitledWindow>(
            QCoreApplication::translate("Settings", "Quillmark Settings"), view, QSize(460, 0));
        // The window belongs to this controller, so these never outlive it.
        window_->setOnWillClose(
            [this] { activation_.restoreAccessoryMode(window_->windowId(), true); });
        // `window_` is set by the time this can run, so the empty callback is ignored and the
        // first one stays.
        window_->setOnShowSettings([this] { show({}); });
    }
    // Called for what it remembers, not its result: once this window is in front, the application
    // to return to on closing could no longer be read.
    activation_.frontmostOtherApplication();
    if (application_.activationPolicy() != ActivationPolicy::regular) {
        application_.setActivationPolicy(ActivationPolicy::regular);
    }
    window_->bringToFront();
}

}  // namespace quillmark
