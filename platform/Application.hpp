#pragma once

// This application's own presence on the desktop: its windows and its activation policy.

#include <cstdint>
#include <vector>

namespace quillmark {

/// Regular: shown in the taskbar or dock while a titled window is up. Accessory: only the
/// menu-bar (tray) item.
enum class ActivationPolicy { regular, accessory };

/// Identifies one of the application's windows.
using WindowId = std::uint64_t;

/// What the activation policy depends on about one window.
struct ApplicationWindow {
    WindowId id = 0;
    bool visible = false;
    bool titled = false;  ///< a framed window with a title bar (not a panel or a notice)
};

/// The application object. All calls on the main thread.
class Application {
  public:
    virtual ~Application() = default;

    /// The application's windows, in any order.
    virtual std::vector<ApplicationWindow> windows() const = 0;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
};

}  // namespace quillmark
