#pragma once

// The application's titled windows (the tour and the settings): their frame, their close
// report, and the Settings shortcut that every one of them answers.

#include <QIcon>
#include <QKeySequence>
#include <QWidget>

#include <functional>

#include "platform/Application.hpp"

class QCloseEvent;
class QShortcut;

namespace quillmark {

/// The application's shortcut for Settings: Ctrl+, (QKeySequence::Preferences is empty on
/// Linux desktops, so it is bound explicitly).
QKeySequence settingsShortcut();

/// Shows `widget`'s text in the secondary text colour of its palette.
void useSecondaryTextColor(QWidget& widget);

/// The program's icon from the desktop's icon theme, else images rendered into the program, for
/// every window and notice (the application's window icon).
QIcon programIcon();

/// A top-level window with a title bar and a close button, not resizable and not minimisable,
/// around one content widget. Escape and Ctrl+W close it, as the close button does. The window's id
/// in `Application::windows()` is its native window id.
class TitledWindow final : public QWidget {
  public:
    /// Takes `content` and sizes the window to `contentSize`, grown to what the content needs
    /// with the fonts in use (its minimum width, and its height for that width); a height of 0
    /// takes the content's height alone. Centred on the pointer's screen.
    TitledWindow(const QString& title, QWidget* content, QSize contentSize);

    /// Runs `onWillClose` when the window is asked to close (its close button, or `close()`),
    /// while it is still visible; hiding it does not. Empty: nothing runs.
    void setOnWillClose(std::function<void()> onWillClose);
    /// Runs `onShowSettings` on the Settings shortcut while the window has the focus.
    void setOnShowSettings(std::function<void()> onShowSettings);

    WindowId windowId() const;
    /// Shows the window if hidden, raises it and gives it the focus.
    void bringToFront();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<void()> onWillClose_;
    std::function<void()> onShowSettings_;
};

}  // namespace quillmark
