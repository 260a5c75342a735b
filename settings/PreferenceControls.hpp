#pragma once

// Form controls bound two ways to a key of the preferences store: each shows what its key reads
// as, follows every change of it (whoever writes it), and writes the key on each change the
// person makes.

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/UserDefaults.hpp"

class QLabel;
class QSlider;

namespace quillmark {

/// The speed that a slider value stores: the integer part of `value` ÷ 25, times 25.
std::int64_t wpmFromSlider(double value);

/// What a picker option stores: an integer or a string.
using PickerValue = std::variant<std::int64_t, std::string>;

struct PickerOption {
    QString label;
    PickerValue value;
};

/// A pop-up picker: shows the option whose value the key reads as (an integer read for integer
/// options, a string read for string ones), none when it matches no option; choosing an option
/// stores its value. The store must outlive the control.
class PreferencePicker final : public QComboBox {
  public:
    PreferencePicker(UserDefaults& store, std::string key, std::vector<PickerOption> options,
                     QWidget* parent = nullptr);

  private:
    void showStored();

    UserDefaults& store_;
    std::string key_;
    std::vector<PickerOption> options_;
    DefaultsObservation observation_;
};

/// A check box for the Boolean at a key. The store must outlive the control.
class PreferenceToggle final : public QCheckBox {
  public:
    PreferenceToggle(UserDefaults& store, std::string key, const QString& text,
                     QWidget* parent = nullptr);

  private:
    void showStored();

    UserDefaults& store_;
    std::string key_;
    DefaultsObservation observation_;
};

/// The speed row: a slider over 100 to 1000 in steps of 25 bound to `wpm` through
/// `wpmFromSlider`, and the stored speed as text ("350 wpm"), which shows a stored value that
/// is no multiple of 25 as it is until the slider moves. The store must outlive the control.
class SpeedControl final : public QWidget {
  public:
    explicit SpeedControl(UserDefaults& store, QWidget* parent = nullptr);

  private:
    void showStored();

    UserDefaults& store_;
    QSlider* slider_;
    QLabel* text_;
    DefaultsObservation observation_;
};

}  // namespace quillmark
