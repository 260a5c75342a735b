#pragma once

// The platform services of the session Quillmark runs in: the X11 ones where an X server
// answers, else stand-ins that keep the rest working.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Accessibility.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/Workspace.hpp"

namespace quillmark {

class X11Pasteboard;

/// Opens each X11 service on $DISPLAY. One that cannot be opened is replaced: the clipboard by
/// Qt's (text only), the selection by none, the copy chord by nothing, the applications by
/// none in front. The shortcuts are X11's, which report every shortcut unavailable without a
/// display. Needs a QGuiApplication; `store` must outlive the services.
class DesktopServices {
  public:
    DesktopServices(UserDefaults& store, GlobalShortcuts::Warn warn);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    ~DesktopServices();

    /// What could not be opened on X11, as "the clipboard", "the selection", "the copy chord",
    /// "the applications"; empty when everything runs.
    const std::vector<std::string>& missing() const { return missing_; }

    Pasteboard& pasteboard() { return *pasteboard_; }
    Accessibility& accessibility() { return *accessibility_; }
    KeySynthesizer& keySynthesizer() { return *keySynthesizer_; }
    Workspace& workspace() { return *workspace_; }
    GlobalShortcuts& shortcuts() { return *shortcuts_; }

    /// Before the process ends: hands what Quillmark owns on the X11 clipboard (the user's
    /// contents put back after a copy) to the clipboard manager, so that they outlive it.
    void saveClipboard();

  private:
    X11Pasteboard* x11Pasteboard_ = nullptr;  ///< `pasteboard_` when it is X11's
    std::unique_ptr<Pasteboard> pasteboard_;
    std::unique_ptr<Accessibility> accessibility_;
    std::unique_ptr<KeySynthesizer> keySynthesizer_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    std::vector<std::string> missing_;
};

/// The notice, shown once, of a session where some X11 services cannot run.
inline constexpr std::string_view missingServicesNotice =
    "Quillmark cannot use X11 here, so reading the selection will not work";
inline constexpr double missingServicesSeconds = 6;

/// The log line of that session: the notice and what is missing.
std::string missingServicesLog(const std::vector<std::string>& missing);

}  // namespace quillmark
