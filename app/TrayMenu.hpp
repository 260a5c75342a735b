#pragma once

// The tray item's pull-down menu.

#include <QMenu>

#include <functional>
#include <memory>

namespace quillmark {

class AppController;

/// "Read selection", "Read clipboard", "Read file…", "Recent" (the recent files by name, filled
/// as it opens), a divider, "How Quillmark works…",
/// "Settings…", "Check for updates…", a divider and "Quit Quillmark", bound to `controller` (which
/// must outlive the menu) and, for the last, to `quit`. No item has a keyboard equivalent; all are
/// enabled.
std::unique_ptr<QMenu> buildTrayMenu(AppController& controller, std::function<void()> quit);

}  // namespace quillmark
