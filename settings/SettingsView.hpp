#pragma once

// The settings form: three sections, "Reading", "Hotkey" and "General", whose controls are
// bound to the preferences store and write on every change, with no apply step.

#include <QWidget>

#include <functional>

#include "platform/GlobalShortcuts.hpp"
#include "platform/LoginItem.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// The form. Its controls show what their keys read as (so the preference defaults must be
/// registered in the store) and follow changes written elsewhere, such as a speed changed in
/// the reader. A change of `openAtLogin`, after the form is built, registers or unregisters the
/// login item; when that fails, `openAtLogin` is set to whether the item is enabled. The
/// services must outlive the view.
class SettingsView final : public QWidget {
  public:
    SettingsView(UserDefaults& store, GlobalShortcuts& shortcuts, LoginItem& loginItem,
                 std::function<void()> onShowTour, QWidget* parent = nullptr);

  private:
    void openAtLoginChanged();

    UserDefaults& store_;
    LoginItem& loginItem_;
    std::function<void()> onShowTour_;
    DefaultsObservation loginObservation_;
};

}  // namespace quillmark
