#pragma once

// The platform services that the application shell runs on, handed over as one bundle so that
// the controller can run on the real desktop or on the in-memory doubles alike. A desktop's
// factory fills it (platform/factory/Desktop.hpp); tests fill it with doubles.

#include "engine/Scheduler.hpp"
#include "platform/Accessibility.hpp"
#include "platform/Application.hpp"
#include "platform/DesktopAppearance.hpp"
#include "platform/FocusedText.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/LoginItem.hpp"
#include "platform/Notifications.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/PositionStore.hpp"
#include "platform/TrayWatch.hpp"
#include "platform/UpdateChecker.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WindowSystem.hpp"
#include "platform/Workspace.hpp"

namespace quillmark {

/// References to services that outlive whatever is built on them. All used on the main thread.
struct Platform {
    UserDefaults& defaults;
    Pasteboard& pasteboard;
    Accessibility& accessibility;
    KeySynthesizer& keySynthesizer;
    Workspace& workspace;
    Application& application;
    GlobalShortcuts& shortcuts;
    LoginItem& loginItem;
    Scheduler& scheduler;
    WindowSystem& windowSystem;
    TrayWatch& trays;
    Notifications& notifications;
    DesktopAppearance& appearance;
    PositionStore& positions;
    /// The update checker of a build that has an update feed; none without one.
    UpdateChecker* updateChecker;
    /// The selection and the clipboard as a window of ours with the focus reads them, where
    /// `accessibility` and `pasteboard` may find nothing without it; none elsewhere.
    FocusedText* focusedText;
};

}  // namespace quillmark
