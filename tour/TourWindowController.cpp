#include "tour/TourWindowController.hpp"

#include <utility>

#include "tour/TourView.hpp"

namespace quillmark {

TourWindowController::TourWindowController(Activation& activation, Application& application,
                                           std::function<void()> onShowSettings)
    : activation_(activation),
      application_(application),
      onShowSettings_(std::move(onShowSettings)) {}

TourWindowController::~TourWindowController() = default;

void TourWindowController::show(std::function<void()> onTryNow) {
    if (window_) {
        bringForward();
        return;
    }
    const std::weak_ptr<bool> alive = lifetime_;
    auto* view = new TourView(
        [this, alive, onTryNow = std::move(onTryNow)] {
            if (!alive.expired()) {
                close(false);
            }
            if (onTryNow) {
                onTryNow();
            }
        },
        [this, alive] {
            if (!alive.expired()) {
                close(true);
            }
        });
    window_ = std::make_unique<TitledWindow>(QStringLiteral("How Quillmark works"), view,
                                             QSize(460, 340));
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

WindowId TourWindowController::dropWindow() {
    window_->setOnWillClose({});
    const WindowId id = window_->windowId();
    window_.release()->deleteLater();
    return id;
}

}  // namespace quillmark
