/*
 * Builds the settings form once, in the constructor. The preference and shortcut controls work
 * directly on the store or the shortcuts service, so their values do not pass through the view.
 * The view itself acts on one key, `openAtLoginKey`: its toggle writes the store, the store runs
 * the observer set at the end of the constructor, and `openAtLoginChanged` reads the key and
 * registers or unregisters the login item. When that fails, the item's real state goes back into
 * the store, and the toggle follows it from there.
 */
#include "settings/SettingsView.hpp"

#include <QCoreApplication>

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "pauses/PauseCandidates.hpp"
#include "platform/Shortcut.hpp"
#include "settings/PreferenceControls.hpp"
#include "settings/ShortcutAdviceView.hpp"
#include "settings/ShortcutRecorder.hpp"
#include "shell/Preferences.hpp"
#include "widgets/TitledWindow.hpp"

namespace quillmark {
namespace {

// The same width as the 460 that `SettingsWindowController` passes for the window; change the two
// together.
constexpr int formWidth = 460;
constexpr int spaceBelowForm = 8;
// In pixels, not points, so the caption keeps this size whatever the point size of the form's
// font.
constexpr int captionPixelSize = 10;

/// The name shown for each smart-pause mode: "Off" for "off".
QString smartPauseModeName(SmartPauseMode mode) {
    switch (mode) {
        case SmartPauseMode::off:
            return QCoreApplication::translate("Settings", "Off");
        case SmartPauseMode::light:
            return QCoreApplication::translate("Settings", "Light");
        case SmartPauseMode::balanced:
            return QCoreApplication::translate("Settings", "Balanced");
        case SmartPauseMode::deep:
            return QCoreApplication::translate("Settings", "Deep");
    }
    // Reached only for a value outside the four cases; a picker row for it would have an empty
    // label.
    return {};
}

std::vector<PickerOption> smartPauseOptions() {
    std::vector<PickerOption> options;
    for (const SmartPauseMode mode : allSmartPauseModes()) {
        // The stored value is the mode's raw string, not its translated name, so the picker reads
        // the key as a string and a change of language leaves the stored choice valid.
        options.push_back({smartPauseModeName(mode), std::string(rawValue(mode))});
    }
    return options;
}

/// A titled section of the grouped form, with its rows in a form layout.
QFormLayout* addSection(QVBoxLayout& form, const QString& title) {
    // Made without a parent: `addWidget` below gives it to the widget that `form` is installed on,
    // which then deletes it.
    auto* section = new QGroupBox(title);
    auto* rows = new QFormLayout(section);
    // Fields fill their column under every platform style, except those whose size policy is
    // fixed.
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form.addWidget(section);
    return rows;
}

}  // namespace

SettingsView::SettingsView(UserDefaults& store, GlobalShortcuts& shortcuts, LoginItem& loginItem,
                           std::function<void()> onShowTour, QWidget* parent)
    : QWidget(parent), store_(store), loginItem_(loginItem), onShowTour_(std::move(onShowTour)) {
    setMinimumWidth(formWidth);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, spaceBelowForm);

    QFormLayout* reading = addSection(*form, QCoreApplication::translate("Settings", "Reading"));
    reading->addRow(QCoreApplication::translate("Settings", "Speed"), new SpeedControl(store_));
    reading->addRow(QCoreApplication::translate("Settings", "Words at a time"),
                    new PreferencePicker(store_, std::string(chunkSizeKey),
                                         {{QStringLiteral("1"), std::int64_t{1}},
                                          {QStringLiteral("2"), std::int64_t{2}},
                                          {QStringLiteral("3"), std::int64_t{3}}}));
    // The label is translated but the stored word is not: choosing "Strong" stores "strong" in any
    // language.
    reading->addRow(
        QCoreApplication::translate("Settings", "Punctuation pauses"),
        new PreferencePicker(
            store_, std::string(pauseStrengthKey),
            {{QCoreApplication::translate("Settings", "Light"), std::string("light")},
             {QCoreApplication::translate("Settings", "Normal"), std::string("normal")},
             {QCoreApplication::translate("Settings", "Strong"), std::string("strong")}}));
    reading->addRow(
        QCoreApplication::translate("Settings", "Smart Pauses"),
        new PreferencePicker(store_, std::string(smartPauseModeKey), smartPauseOptions()));
    // Added without a row label, since the check box carries its own text; it spans both columns.
    reading->addRow(new PreferenceToggle(
        store_, std::string(speedRampKey),
        QCoreApplication::translate("Settings",
                                    "Ease in: start slower and reach full speed over 15 seconds")));
    reading->addRow(
        new PreferenceToggle(store_, std::string(longerWordsStayLongerKey),
                             QCoreApplication::translate("Settings", "Longer words stay longer")));

    QFormLayout* appearance =
        addSection(*form, QCoreApplication::translate("Settings", "Appearance"));
    std::vector<PickerOption> textSizes;
    // One number gives both label and value: 125 shows as "125 %" and stores the integer 125. A
    // stored size outside these six, such as 110, leaves the picker with no option shown.
    for (const std::int64_t percent : {80, 100, 125, 150, 175, 200}) {
        textSizes.push_back(
            {QCoreApplication::translate("Settings", "%1 %").arg(percent), percent});
    }
    appearance->addRow(
        QCoreApplication::translate("Settings", "Text size"),
        new PreferencePicker(store_, std::string(textSizeKey), std::move(textSizes)));
    // The extra argument "panel colours" lets translators word this "Light" differently from the
    // pause options of the same name in the "Settings" context. The equal stored word "light"
    // cannot clash, as the keys differ.
    appearance->addRow(QCoreApplication::translate("Settings", "Panel colours"),
                       new PreferencePicker(
                           store_, std::string(panelColorsKey),
                           {{QCoreApplication::translate("Settings", "Dark"), std::string("dark")},
                            {QCoreApplication::translate("Settings", "Light", "panel colours"),
                             std::string("light")},
                            {QCoreApplication::translate("Settings", "High contrast"),
                             std::string("highContrast")},
                            {QCoreApplication::translate("Settings", "Follow the desktop"),
                             std::string("desktop")}}));
    appearance->addRow(
        QCoreApplication::translate("Settings", "Focus letter"),
        new PreferencePicker(
            store_, std::string(focusColorKey),
            {{QCoreApplication::translate("Settings", "Red"), std::string("red")},
             {QCoreApplication::translate("Settings", "Blue"), std::string("blue")},
             {QCoreApplication::translate("Settings", "Orange"), std::string("orange")}}));

    QFormLayout* hotkey = addSection(*form, QCoreApplication::translate("Settings", "Hotkey"));
    // The recorder and the advice below it get the same shortcut name and both observe it, so a
    // newly recorded combination updates the advice with no connection between the two widgets.
    hotkey->addRow(QCoreApplication::translate("Settings", "Read selection"),
                   new ShortcutRecorder(shortcuts, std::string(readShortcutName)));
    hotkey->addRow(new ShortcutAdviceView(shortcuts, std::string(readShortcutName)));
    auto* caption = new QLabel(QCoreApplication::translate(
        "Settings",
        "Select text in any app, then press the hotkey. Press it again, or Esc, to close."));
    // A changed copy of the label's own font, so that family and weight stay as they are.
    QFont captionFont = caption->font();
    captionFont.setPixelSize(captionPixelSize);
    caption->setFont(captionFont);
    // Without wrapping, the whole sentence on one line would set the least width of the form.
    caption->setWordWrap(true);
    useSecondaryTextColor(*caption);
    hotkey->addRow(caption);

    QFormLayout* general = addSection(*form, QCoreApplication::translate("Settings", "General"));
    general->addRow(
        new PreferenceToggle(store_, std::string(openAtLoginKey),
                             QCoreApplication::translate("Settings", "Open Quillmark at login")));
    auto* tourButton =
        new QPushButton(QCoreApplication::translate("Settings", "How Quillmark works…"));
    tourButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tour callback may be empty, and calling an empty `std::function` throws, hence the test;
    // the button then does nothing.
    connect(tourButton, &QPushButton::clicked, this, [this] {
        if (onShowTour_) {
            onShowTour_();
        }
    });
    general->addRow(tourButton);
    // Takes the spare height, so the sections stay together at the top when the window is taller
    // than they need.
    form->addStretch();

    // The handler captures `this`, so its observation is kept in a member and goes when the view
    // does.
    loginObservation_ =
        store_.observe(std::string(openAtLoginKey), [this] { openAtLoginChanged(); });
}

// Acts on what the store holds rather than on the toggle, so a write from elsewhere has the same
// effect. Suppose the key turns true, registering fails and the item is not enabled: false is
// stored, this runs again and unregisters the item. If that fails too with the status unchanged,
// false is written over false, which is no change, and the chain ends.
void SettingsView::openAtLoginChanged() {
    const bool openAtLogin = store_.boolean(openAtLoginKey);
    const std::error_code error =
        openAtLogin ? loginItem_.registerItem() : loginItem_.unregisterItem();
    if (error) {
        // Runs this handler once more when it changes the value, as any change does.
        store_.setBool(openAtLoginKey, loginItem_.status() == LoginItemStatus::enabled);
    }
}

}  // namespace quillmark
