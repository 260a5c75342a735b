#pragma once

// The platform services that the application shell runs on, handed over as one bundle so that
// the controller can run on the real desktop or on the in-memory doubles alike.

#include <functional>

#include "app/Updater.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TextMeasurer.hpp"
#include "platform/Accessibility.hpp"
#include "platform/Application.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/LoginItem.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/UserDefaults.hpp"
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
    /// Measures the reader's context line (`contextFont`).
    const TextMeasurer& contextMeasurer;
    /// Builds the process's one updater; called once, while the controller is constructed.
    std::function<Updater()> makeUpdater;
};

}  // namespace quillmark
