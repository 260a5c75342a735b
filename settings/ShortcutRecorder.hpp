#pragma once

// The recorder control of one global shortcut.

#include <QWidget>

#include <optional>
#include <string>

#include "platform/GlobalShortcuts.hpp"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace quillmark {

/// A button that shows the shortcut as desktops write it ("Super+Shift+R"). Clicking it starts
/// recording: the next combination is stored, if it holds Super, Ctrl or Alt or is a function
/// key; any other is refused and recording goes on. Escape, a second click or leaving the
/// control cancels; Backspace or Delete clears the shortcut (stores false). Below the button a
/// line says when the shortcut cannot work (another program holds it) or a combination was
/// refused. The shortcuts object must outlive the control.
class ShortcutRecorder final : public QWidget {
  public:
    ShortcutRecorder(GlobalShortcuts& shortcuts, std::string name, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isRecording() const { return recording_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startRecording();
    void stopRecording();
    void record(const QKeyEvent& event);
    void showShortcut();

    GlobalShortcuts& shortcuts_;
    std::string name_;
    QPushButton* button_;
    QLabel* note_;
    bool recording_ = false;
    DefaultsObservation observation_;
};

}  // namespace quillmark
