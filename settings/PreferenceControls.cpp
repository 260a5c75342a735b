/*
 * Settings controls that show a value from a UserDefaults store and write the user's changes back
 * to it. The store holds the truth: each control observes its key, and showStored reads the value
 * again at construction and when the observer is called. Such updates must not pass for user
 * input, so showStored blocks signals while it sets the widget.
 */
#include "settings/PreferenceControls.hpp"

#include <QCoreApplication>

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <utility>

#include "engine/Player.hpp"
#include "shell/Preferences.hpp"

namespace quillmark {
namespace {

constexpr int wpmStep = 25;
constexpr int speedTextWidth = 72;

bool reads(const UserDefaults& store, std::string_view key, const PickerValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        // value(key) is checked first, so that an unset key does not match an option through
        // whatever integer() returns for it.
        return store.value(key) && store.integer(key) == *number;
    }
    return store.string(key) == std::get<std::string>(value);
}

void write(UserDefaults& store, std::string_view key, const PickerValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        store.setInteger(key, *number);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

}  // namespace

// Rounds down to a multiple of 25: 337 / 25 = 13.48 is cut to 13, which gives 325.
std::int64_t wpmFromSlider(double value) {
    return static_cast<std::int64_t>(std::trunc(value / wpmStep)) * wpmStep;
}

PreferencePicker::PreferencePicker(UserDefaults& store, std::string key,
                                   std::vector<PickerOption> options, QWidget* parent)
    : QComboBox(parent), store_(store), key_(std::move(key)), options_(std::move(options)) {
    // Items are added in the order of options_, so an item's index is also its option's index in
    // the lambda below.
    for (const PickerOption& option : options_) {
        addItem(option.label);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        write(store_, key_, options_[static_cast<std::size_t>(index)].value);
    });
    observation_ = store_.observe(key_, [this] { showStored(); });
    showStored();
}

void PreferencePicker::showStored() {
    // Stays -1, which leaves the box without a selection, when the stored value matches no option.
    int shown = -1;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (reads(store_, key_, options_[i].value)) {
            shown = static_cast<int>(i);
            break;
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(shown);
}

PreferenceToggle::PreferenceToggle(UserDefaults& store, std::string key, const QString& text,
                                   QWidget* parent)
    : QCheckBox(text, parent), store_(store), key_(std::move(key)) {
    // Unlike toggled, clicked is not sent by setChecked, so only the user's clicks are written.
    connect(this, &QCheckBox::clicked, this,
            [this](bool checked) { store_.setBool(key_, checked); });
    observation_ = store_.observe(key_, [this] { showStored(); });
    showStored();
}

void PreferenceToggle::showStored() {
    const QSignalBlocker blocker(this);
    setChecked(store_.boolean(key_));
}

SpeedControl::SpeedControl(UserDefaults& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      slider_(new QSlider(Qt::Horizontal, this)),
      text_(new QLabel(this)) {
    slider_->setRange(static_cast<int>(minWpm), static_cast<int>(maxWpm));
    slider_->setSingleStep(wpmStep);
    slider_->setPageStep(4 * wpmStep);
    slider_->setAccessibleName(QCoreApplication::translate("Settings", "Speed"));
    text_->setFixedWidth(speedTextWidth);
    text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider_, 1, Qt::AlignVCenter);
    layout->addWidget(text_, 0, Qt::AlignVCenter);

    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        store_.setInteger(wpmKey, wpmFromSlider(value));
        showStored();  // snaps the slider to the stored step even when the store kept its value
    });
    observation_ = store_.observe(std::string(wpmKey), [this] { showStored(); });
    showStored();
}

void SpeedControl::showStored() {
    const std::int64_t wpm = store_.integer(wpmKey);
    text_->setText(QCoreApplication::translate("Settings", "%1 wpm").arg(wpm));
    // Without the blocker, setValue would send valueChanged, and a stored speed outside the
    // slider's range would be overwritten by the clamped one. The label shows the stored speed
    // unclamped.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(static_cast<int>(std::clamp<std::int64_t>(wpm, minWpm, maxWpm)));
}

}  // namespace quillmark
