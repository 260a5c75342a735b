#pragma once

// The services of a session whose window system Quillmark cannot use: each does nothing, so
// that the rest (the tray, the clipboard, the settings) keeps working. The desktop that hands
// them out says once which ones stand in.

#include <optional>
#include <string>

#include "platform/Accessibility.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/Notifications.hpp"
#include "platform/WindowSystem.hpp"
#include "platform/Workspace.hpp"

namespace quillmark {

/// No selection can be read, and no grant would change that: untrusted, so that the reading flow
/// says what can be done instead.
class StandInAccessibility final : public Accessibility {
  public:
    bool isTrusted() const override { return false; }
    void requestTrust() override {}
    FetchedText focusedSelectedText() override { return {}; }
};

/// The copy chord cannot be sent.
class StandInKeySynthesizer final : public KeySynthesizer {
  public:
    bool canPost() const override { return false; }
    void postCopyChord() override {}
};

/// No application is known, so none is handed the focus back.
class StandInWorkspace final : public Workspace {
  public:
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    std::optional<RunningApplication> runningApplication(std::int32_t) override {
        return std::nullopt;
    }
    void activate(const RunningApplication&) override {}
};

/// Windows get the toolkit's defaults; translucency is taken not to show.
class StandInWindowSystem final : public WindowSystem {
  public:
    void keepOnAllDesktops(WindowId) override {}
    bool isComposited(WindowId) override { return false; }
    void refreshUserTime(WindowId) override {}
};

/// No notification server runs: nothing is shown, and what a notification says shows in
/// Quillmark's own windows alone.
class StandInNotifications final : public Notifications {
  public:
    void show(Notification) override {}
};

/// No shortcut can be delivered: each reads as `unavailable`.
class StandInGlobalShortcuts final : public GlobalShortcuts {
  public:
    using GlobalShortcuts::GlobalShortcuts;

  protected:
    ShortcutState bind(const std::string&, const Shortcut&) override {
        return ShortcutState::unavailable;
    }
    void unbind(const std::string&) override {}
};

}  // namespace quillmark
