#pragma once

// The running applications of the desktop: which one is in front, and bringing one forward.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {

/// A running application as the window system knows it.
struct RunningApplication {
    std::int32_t processIdentifier = 0;
    std::string localizedName;            ///< its name for people; empty when unknown
    std::vector<std::string> classNames;  ///< the names its windows are classed under
                                          ///< (on X11 the two parts of WM_CLASS)

    bool operator==(const RunningApplication&) const = default;
};

/// The workspace service. All calls on the main thread.
class Workspace {
  public:
    virtual ~Workspace() = default;

    /// The application whose window has the focus, if any.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;

    /// The application running as process `processIdentifier`; nothing once it has ended.
    virtual std::optional<RunningApplication> runningApplication(
        std::int32_t processIdentifier) = 0;

    /// Brings the application's window forward and gives it the focus.
    virtual void activate(const RunningApplication& application) = 0;
};

}  // namespace quillmark
