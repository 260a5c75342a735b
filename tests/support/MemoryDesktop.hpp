#pragma once

// The controller over the in-memory desktop: every platform service a recording double, an
// editor and a browser running with the editor in front, and the tour already seen.

#include <memory>
#include <string>

#include "app/AppController.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TextMeasurer.hpp"
#include "platform/memory/MemoryAccessibility.hpp"
#include "platform/memory/MemoryDesktopAppearance.hpp"
#include "platform/memory/MemoryFocusedText.hpp"
#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryKeySynthesizer.hpp"
#include "platform/memory/MemoryLoginItem.hpp"
#include "platform/memory/MemoryNotifications.hpp"
#include "platform/memory/MemoryPasteboard.hpp"
#include "platform/memory/MemoryPositionStore.hpp"
#include "platform/memory/MemoryTrayWatch.hpp"
#include "platform/memory/MemoryUpdateChecker.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/memory/MemoryWindowSystem.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "platform/qt/QtApplication.hpp"
#include "shell/Preferences.hpp"

namespace quillmark {

/// Needs a QApplication. `scheduler` and `measurer` must outlive it.
class MemoryDesktop {
  public:
    MemoryDesktop(Scheduler& scheduler, const TextMeasurer& measurer)
        : scheduler_(scheduler), measurer_(measurer) {
        workspace.launch(editor);
        workspace.launch(browser);
        workspace.bringToFront(editor.processIdentifier);
        defaults.setBool(hasSeenTourKey, true);
    }
    ~MemoryDesktop() { resetController(); }

    /// The controller, made on first use so that a test can set the stored preferences (and
    /// whether the build has updates) it launches with.
    AppController& controller() {
        if (!controller_) {
            controller_ = std::make_unique<AppController>(platform(), measurer_);
        }
        return *controller_;
    }
    bool hasController() const { return controller_ != nullptr; }
    /// Ends the controller; the next `controller()` launches a new one on the same services.
    void resetController() { controller_.reset(); }

    Platform platform() {
        return Platform{defaults,
                        pasteboard,
                        accessibility,
                        keys,
                        workspace,
                        application,
                        shortcuts,
                        loginItem,
                        scheduler_,
                        windowSystem,
                        trays,
                        notifications,
                        appearance,
                        positions,
                        updatesConfigured ? &updates : nullptr,
                        focusedTextServed ? &focusedText : nullptr};
    }

    const RunningApplication editor{4242, "Editor", {"editor", "Editor"}};
    const RunningApplication browser{4343, "Browser", {"browser", "Browser"}};

    MemoryUserDefaults defaults;
    MemoryPasteboard pasteboard;
    MemoryAccessibility accessibility;
    MemoryKeySynthesizer keys;
    MemoryWorkspace workspace;
    QtApplication application;
    MemoryGlobalShortcuts shortcuts{defaults, [](const std::string&) {}};
    MemoryLoginItem loginItem;
    MemoryWindowSystem windowSystem;
    MemoryTrayWatch trays;
    MemoryNotifications notifications;
    MemoryDesktopAppearance appearance;
    MemoryPositionStore positions;
    MemoryUpdateChecker updates;
    bool updatesConfigured = true;
    MemoryFocusedText focusedText;
    /// Whether the session reads the selection and the clipboard through the panel's focus too,
    /// as a Wayland desktop without data-control does.
    bool focusedTextServed = false;

  private:
    Scheduler& scheduler_;
    const TextMeasurer& measurer_;
    std::unique_ptr<AppController> controller_;
};

}  // namespace quillmark
