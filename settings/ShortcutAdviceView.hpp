#pragma once

// What the desktop needs the person to know or do about a shortcut (a command to bind, a line
// to keep in a configuration, a binding Quillmark may add with their consent), under its
// recorder.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <string>

#include "platform/GlobalShortcuts.hpp"

namespace quillmark {

/// Shows `GlobalShortcuts::advice` for one shortcut as selectable text (so that a line can be
/// copied) and, when it has one, its action as a button; hidden while there is no advice.
/// Follows changes of the shortcut and of its state. `shortcuts` must outlive the view.
class ShortcutAdviceView final : public QWidget {
  public:
    ShortcutAdviceView(GlobalShortcuts& shortcuts, std::string name, QWidget* parent = nullptr);

  private:
    void showAdvice();

    GlobalShortcuts& shortcuts_;
    std::string name_;
    QLabel* text_;
    QPushButton* action_;
    DefaultsObservation observation_;
};

}  // namespace quillmark
