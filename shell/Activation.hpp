#pragma once

// Focus and taskbar presence for the application shell: which other application the user was
// working in, and the switch back to a tray-only accessory when the last titled window goes.

#include <cstdint>
#include <optional>

#include "platform/Application.hpp"
#include "platform/Workspace.hpp"

namespace quillmark {

/// One instance serves the process, so `lastExternalProcessID` lives as long as the program
/// runs. The services must outlive it.
class Activation {
  public:
    Activation(Workspace& workspace, Application& application);

    /// The application in front when it is another one (remembered then), else the one
    /// remembered last; nothing when none was ever seen or the remembered one has ended.
    std::optional<RunningApplication> frontmostOtherApplication();

    /// Unless another visible titled window remains (the closing one not counted), switches
    /// to the accessory policy and, when `reactivatePrevious`, activates the application from
    /// `frontmostOtherApplication()`.
    void restoreAccessoryMode(std::optional<WindowId> closingWindow, bool reactivatePrevious);

    /// The process last seen in front other than this one; never cleared.
    std::optional<std::int32_t> lastExternalProcessID() const { return lastExternalProcessID_; }

  private:
    Workspace& workspace_;
    Application& application_;
    std::optional<std::int32_t> lastExternalProcessID_;
};

}  // namespace quillmark
