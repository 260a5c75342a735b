/*
 * Keeps at most one tour window alive and ties its buttons, its title bar and the hotkey setting
 * to it. The first show builds a view and a window around it; while that window exists, a further
 * show only brings it forward and ignores the new onTryNow. The view's buttons end in close, a
 * close event in windowWillClose, and both pass through dropWindow before the accessory mode is
 * restored.
 */
#include "tour/TourWindowController.hpp"

#include <QCoreApplication>

#include <optional>
#include <string>
#include <utility>

#include "tour/TourView.hpp"

namespace quillmark {

namespace {

std::optional<QString> readHotkey(const GlobalShortcuts& shortcuts) {
    const auto label = shortcuts.label(readShortcutName);
    return label ? std::optional(QString::fromStdString(*label)) : std::nullopt;
}

}  // namespace

TourWindowController::TourWindowController(Activation& activation, Application& application,
                                           GlobalShortcuts& shortcuts,
                                           std::function<void()> onShowSettings)
    : activation_(activation),
      application_(application),
      shortcuts_(shortcuts),
      onShowSettings_(std::move(onShowSettings)) {}

TourWindowController::~TourWindowController() = default;

void TourWindowController::show(std::function<void()> onTryNow) {
    if (window_) {
        bringForward();
        return;
    }
    const std::weak_ptr<bool> alive = lifetime_;
    auto* view = new TourView(
        readHotkey(shortcuts_),
        [this, alive, onTryNow = std::move(onTryNow)] {
            if (!alive.expired()) {
                close(false);
            }
            // close only schedules the deletion of the view that holds this callback, so the
            // captured onTryNow can still be called here.
            if (onTryNow) {
                onTryNow();
            }
        },
        [this, alive] {
            if (!alive.expired()) {
                close(true);
            }
        });
    window_ = std::make_unique<TitledWindow>(
        QCoreApplication::translate("Tour", "How Quillmark works"), view, QSize(460, 340));
    // The callback holds a plain pointer to the view, so dropWindow must end this observation
    // before the view is deleted.
    hotkeyObservation_ = shortcuts_.observe(
        std::string(readShortcutName), [this, view] { view->setHotkey(readHotkey(shortcuts_)); });
    window_->setOnShowSettings(onShowSettings_);
    window_->setOnWillClose([this, alive] {
        if (!alive.expired()) {
            windowWillClose();
        }
    });
    bringForward();
}

void TourWindowController::close(bool reactivatePrevious) {
    if (!window_) {
        return;
    }
    // Hiding sends no close event, so windowWillClose stays out of this path and the caller's
    // reactivatePrevious decides.
    window_->hide();
    activation_.restoreAccessoryMode(dropWindow(), reactivatePrevious);
}

void TourWindowController::bringForward() {
    activation_.frontmostOtherApplication();
    if (application_.activationPolicy() != ActivationPolicy::regular) {
        application_.setActivationPolicy(ActivationPolicy::regular);
    }
    window_->bringToFront();
}

void TourWindowController::windowWillClose() {
    if (window_) {
        activation_.restoreAccessoryMode(dropWindow(), true);
    }
}

// Needs a window. The id is read before ownership is given up, and release() empties window_ at
// once, so a second close during the pending deletion finds nothing to do.
WindowId TourWindowController::dropWindow() {
    hotkeyObservation_.end();
    window_->setOnWillClose({});
    const WindowId id = window_->windowId();
    window_.release()->deleteLater();
    return id;
}

}  // namespace quillmark
