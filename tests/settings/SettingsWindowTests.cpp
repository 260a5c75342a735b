// The settings window on Qt's offscreen platform: the form's two-way bindings, the login
// handler, one window for every show, and the activation policy around it and the tour.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <string>
#include <system_error>
#include <vector>

#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryLoginItem.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "platform/qt/QtApplication.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "settings/SettingsView.hpp"
#include "settings/SettingsWindowController.hpp"
#include "settings/ShortcutAdviceView.hpp"
#include "shell/Activation.hpp"
#include "shell/Preferences.hpp"
#include "tests/support/TemporaryFolder.hpp"
#include "tour/TourWindowController.hpp"

namespace quillmark {
namespace {

// Operates the settings form through its visible labels and compares the result with in-memory
// services that record what was written, registered or activated. The helpers find controls by row
// label or text, so a changed wording breaks the lookups. The fixture wires the store, shortcuts,
// login item and workspace into the two window controllers, which share one Activation; this
// editor is the application in front beforehand. Some tests build a SettingsView directly when
// they need no window or want services of their own.
const RunningApplication editor{4242, "Editor", {"editor", "Editor"}};

/// The field of the form row labelled `label`.
template <typename Field>
Field* field(const QWidget& window, const QString& label) {
    for (const QFormLayout* rows : window.findChildren<QFormLayout*>()) {
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QLayoutItem* labelItem = rows->itemAt(row, QFormLayout::LabelRole);
            const auto* text = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (text && text->text() == label) {
                QWidget* widget = rows->itemAt(row, QFormLayout::FieldRole)->widget();
                // The row's field may be the control itself or a container around it. The speed
                // row is the second kind: its slider shares a parent with the text label, so the
                // slider is found by the search below.
                if (auto* found = qobject_cast<Field*>(widget)) {
                    return found;
                }
                return widget->findChild<Field*>();
            }
        }
    }
    return nullptr;
}

template <typename Control>
Control* withText(const QWidget& window, const QString& text) {
    for (Control* control : window.findChildren<Control*>()) {
        if (control->text() == text) {
            return control;
        }
    }
    // Null when no control has exactly this text; several callers dereference the result at once.
    return nullptr;
}

/// The text beside the speed slider.
QString speedText(const QWidget& window) {
    const QSlider* slider = field<QSlider>(window, QStringLiteral("Speed"));
    for (const QLabel* label : slider->parentWidget()->findChildren<QLabel*>()) {
        // Returns on the first pass: the first label under the slider's parent is the speed text.
        return label->text();
    }
    return {};
}

/// Moves a picker with the keyboard, as a person would, to the option shown as `option`.
void choose(QComboBox& picker, const QString& option) {
    QTest::keyClick(&picker, Qt::Key_Home);
    // Home has selected the first option, so an option at index 2 takes two Down presses. The
    // bound on `i` ends the search when the option does not exist, and the assertion below then
    // reports it.
    for (int i = 0; i < picker.count() && picker.currentText() != option; ++i) {
        QTest::keyClick(&picker, Qt::Key_Down);
    }
    ASSERT_EQ(picker.currentText(), option);
}

/// The services of the settings window over an offscreen desktop where the editor was in
/// front, with the preferences in memory.
class SettingsWindowTest : public ::testing::Test {
  protected:
    SettingsWindowTest() {
        registerPreferenceDefaults(store_);
        // The shortcut is registered with an action that does nothing, because these tests concern
        // how the form shows and rebinds it.
        shortcuts_.registerShortcut(std::string(readShortcutName), readShortcutDefault, [] {});
        workspace_.launch(editor);
        // Puts the editor in front before any window of ours opens, so that there is an
        // application to hand the focus back to when the last one closes.
        workspace_.bringToFront(editor.processIdentifier);
    }
    ~SettingsWindowTest() override {
        // Closes the tour and flushes the deferred deletions while the members are still alive,
        // since the windows use those services.
        tour_.close(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget& showSettings() {
        settings_.show([this] {
            // The action behind the form's tour button: it records that the tour was seen, then
            // opens it.
            store_.setBool(hasSeenTourKey, true);
            tour_.show([] {});
        });
        return *settings_.window();
    }
    QCheckBox& loginToggle() {
        return *withText<QCheckBox>(*settings_.window(), QStringLiteral("Open Quillmark at login"));
    }

    // The order of these members matters. The later ones hold on to the earlier ones, so they must
    // be constructed after them and destroyed before them.
    MemoryUserDefaults store_;
    MemoryGlobalShortcuts shortcuts_{store_, [](const std::string&) {}};
    MemoryLoginItem loginItem_;
    MemoryWorkspace workspace_;
    QtApplication application_;
    Activation activation_{workspace_, application_};
    SettingsWindowController settings_{store_, shortcuts_, loginItem_, activation_, application_};
    // The callback opens the settings from the tour, while `showSettings` hands the settings an
    // action that opens the tour; each window can thus lead to the other.
    TourWindowController tour_{activation_, application_, shortcuts_, [this] { showSettings(); }};
};

TEST_F(SettingsWindowTest, TheFormShowsTheStoredPreferences) {
    store_.setInteger(chunkSizeKey, 2);
    store_.setString(smartPauseModeKey, "deep");
    store_.setBool(speedRampKey, true);
    const QWidget& window = showSettings();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillmark Settings"));
    EXPECT_EQ(window.width(), 460);
    EXPECT_EQ(window.height(), window.findChild<SettingsView*>()->sizeHint().height())
        << "the window takes the height its content needs, no more";
    EXPECT_EQ(speedText(window), QStringLiteral("350 wpm"));
    EXPECT_EQ(field<QComboBox>(window, "Words at a time")->currentText(), QStringLiteral("2"));
    // Nothing was stored for this key, so "Normal" comes from the registered defaults.
    EXPECT_EQ(field<QComboBox>(window, "Punctuation pauses")->currentText(), "Normal");
    EXPECT_EQ(field<QComboBox>(window, "Smart Pauses")->currentText(), QStringLiteral("Deep"));
    const QString easeIn =
        QStringLiteral("Ease in: start slower and reach full speed over 15 seconds");
    EXPECT_TRUE(withText<QCheckBox>(window, easeIn)->isChecked());
    EXPECT_FALSE(loginToggle().isChecked());
    EXPECT_NE(field<QWidget>(window, "Read selection"), nullptr) << "the hotkey recorder";

    // Stored values are compared case by case: "deep" selects the option shown as Deep, while
    // "Deep" matches none. The window is already open, so this also shows the picker following the
    // store.
    store_.setString(smartPauseModeKey, "Deep");
    EXPECT_EQ(field<QComboBox>(window, "Smart Pauses")->currentIndex(), -1)
        << "a value that matches no option selects none";
}

TEST_F(SettingsWindowTest, TheSpeedSliderStoresOnlyMultiplesOf25AndReachesBothEnds) {
    const QWidget& window = showSettings();
    QSlider& slider = *field<QSlider>(window, QStringLiteral("Speed"));

    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(store_.integer(wpmKey), 100);
    EXPECT_EQ(speedText(window), QStringLiteral("100 wpm"));
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(store_.integer(wpmKey), 1000);
    EXPECT_EQ(speedText(window), QStringLiteral("1000 wpm"));
    // One key step is 25, so Left from the upper end gives 1000 - 25 = 975.
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(store_.integer(wpmKey), 975);

    struct Case {
        int position;
        std::int64_t stored;
    };
    // Positions are rounded down to the step, not to the nearest one: 124 gives 100 although 125
    // is closer, and 437 gives 437 - 12 = 425. Exact multiples such as 125 stay.
    const Case cases[] = {{101, 100}, {124, 100}, {125, 125},  {349, 325},
                          {437, 425}, {999, 975}, {1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        slider.setValue(c.position);  // where a drag leaves the handle
        EXPECT_EQ(store_.integer(wpmKey), c.stored);
        // The handle moves to the rounded value too, so the slider, the text and the store agree.
        EXPECT_EQ(slider.value(), c.stored);
        EXPECT_EQ(speedText(window), QStringLiteral("%1 wpm").arg(c.stored));
    }
    // Goes through the whole write log rather than the final value, so an unrounded speed that was
    // stored briefly and then corrected would fail here.
    for (const auto& [key, value] : store_.writes()) {
        if (key == wpmKey) {
            EXPECT_EQ(std::get<std::int64_t>(*value) % 25, 0);
        }
    }
}

TEST_F(SettingsWindowTest, AStoredSpeedOffTheStepShowsAsItIsUntilTheSliderMoves) {
    struct Case {
        std::int64_t stored;
        const char* shown;
        int sliderAt;
        std::int64_t afterRight;  ///< what one step right stores
    };
    // The text shows the stored number while the slider is held to its range of 100 to 1000. A
    // step right from 333 reaches 358, which rounds down to 350; from 50 the handle stands at 100,
    // so the step gives 125.
    const Case cases[] = {
        {333, "333 wpm", 333, 350}, {5000, "5000 wpm", 1000, 1000}, {50, "50 wpm", 100, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store_.setInteger(wpmKey, c.stored);
        // Counted after the test's own write, so that only writes caused by showing the form would
        // change it.
        const auto writes = store_.writes().size();
        const QWidget& window = showSettings();
        QSlider& slider = *field<QSlider>(window, QStringLiteral("Speed"));

        EXPECT_EQ(speedText(window), QString::fromLatin1(c.shown));
        EXPECT_EQ(slider.value(), c.sliderAt);
        EXPECT_EQ(store_.writes().size(), writes) << "showing the form writes nothing";

        QTest::keyClick(&slider, Qt::Key_Right);
        if (c.stored != 5000) {
            EXPECT_EQ(store_.integer(wpmKey), c.afterRight);
            EXPECT_EQ(speedText(window), QStringLiteral("%1 wpm").arg(c.afterRight));
        } else {
            // Right at the upper end changes no slider value, so nothing is stored and the larger
            // speed set elsewhere survives.
            EXPECT_EQ(store_.integer(wpmKey), 5000)
                << "at the end already: the slider did not move";
        }
    }
}

TEST_F(SettingsWindowTest, PickersAndTogglesStoreTheirValues) {
    const QWidget& window = showSettings();
    struct Case {
        const char* picker;
        const char* option;
        std::string_view key;
        DefaultsValue stored;
    };
    // The explicit types matter to the comparison: the pickers for pauses store text, while the
    // number of words is stored as a 64-bit integer and not as "3".
    const Case cases[] = {
        {"Smart Pauses", "Deep", smartPauseModeKey, std::string("deep")},
        {"Smart Pauses", "Off", smartPauseModeKey, std::string("off")},
        {"Punctuation pauses", "Strong", pauseStrengthKey, std::string("strong")},
        {"Punctuation pauses", "Light", pauseStrengthKey, std::string("light")},
        {"Words at a time", "3", chunkSizeKey, std::int64_t{3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " " + c.option);
        QComboBox* picker = field<QComboBox>(window, QString::fromLatin1(c.picker));
        ASSERT_NE(picker, nullptr);
        choose(*picker, QString::fromLatin1(c.option));
        EXPECT_EQ(store_.value(c.key), c.stored);
    }

    QCheckBox& easeIn = *withText<QCheckBox>(
        window, QStringLiteral("Ease in: start slower and reach full speed over 15 seconds"));
    easeIn.click();
    EXPECT_TRUE(store_.boolean(speedRampKey));
    // The reverse direction: a write to the store has to clear the box that the click above had
    // ticked.
    store_.setBool(speedRampKey, false);
    EXPECT_FALSE(easeIn.isChecked());

    QCheckBox& longerWords =
        *withText<QCheckBox>(window, QStringLiteral("Longer words stay longer"));
    EXPECT_FALSE(longerWords.isChecked()) << "off by default";
    longerWords.click();
    EXPECT_TRUE(store_.boolean(longerWordsStayLongerKey));
}

TEST_F(SettingsWindowTest, TheLoginToggleEndsAtTheLoginItemsRealState) {
    struct Case {
        const char* name;
        std::error_code failure;
        LoginItemStatus statusAfterFailure;
        bool on;
        std::vector<std::string> calls;
    };
    const auto refused = std::make_error_code(std::errc::permission_denied);
    // Without a failure, one register call leaves the toggle on. When registration fails, the
    // item's status decides: only `enabled` keeps the toggle on, while `requiresApproval` counts
    // as off just like `notRegistered`. Going back to off brings an unregister call with it, hence
    // two calls in those rows.
    const Case cases[] = {
        {"registered", {}, LoginItemStatus::notRegistered, true, {"register"}},
        {"refused", refused, LoginItemStatus::notRegistered, false, {"register", "unregister"}},
        {"refused, awaiting approval",
         refused,
         LoginItemStatus::requiresApproval,
         false,
         {"register", "unregister"}},
        {"refused, but enabled already", refused, LoginItemStatus::enabled, true, {"register"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new login item for each case, because its list of calls is compared whole.
        MemoryLoginItem loginItem;
        loginItem.setFailure(c.failure);
        loginItem.setStatus(c.statusAfterFailure);
        // The store is shared by the cases, and one that ended on would leave the next toggle
        // ticked, so that its click would switch it off.
        store_.setBool(openAtLoginKey, false);
        SettingsView view(store_, shortcuts_, loginItem, [] {});
        QCheckBox& toggle = *withText<QCheckBox>(view, QStringLiteral("Open Quillmark at login"));

        toggle.click();
        EXPECT_EQ(toggle.isChecked(), c.on);
        // The stored preference must end where the toggle does; otherwise the next form would show
        // a login state that is not real.
        EXPECT_EQ(store_.boolean(openAtLoginKey), c.on);
        EXPECT_EQ(loginItem.calls(), c.calls);
    }
}

TEST_F(SettingsWindowTest, TheDesktopsAdviceShowsUnderTheHotkeyAndItsButtonActsOnce) {
    const auto adviceLabel = [](const QWidget& view, const QString& text) {
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text() == text) {
                return label;
            }
        }
        // The cast gives both return statements the type QLabel*, which the lambda's deduced
        // return type requires.
        return static_cast<QLabel*>(nullptr);
    };
    {
        SettingsView plain(store_, shortcuts_, loginItem_, [] {});
        std::vector<QWidget*> advices;
        for (QWidget* child : plain.findChildren<QWidget*>()) {
            // A dynamic_cast goes by the C++ type, so the search does not depend on the class
            // having a Qt meta-object of its own.
            if (dynamic_cast<ShortcutAdviceView*>(child) != nullptr) {
                advices.push_back(child);
            }
        }
        ASSERT_EQ(advices.size(), 1u);
        // The view itself is never shown, so `isVisible` would be false for all its children.
        // `isVisibleTo` tells whether the child would appear along with the view.
        EXPECT_FALSE(advices[0]->isVisibleTo(&plain)) << "nothing to add on this desktop";
    }
    shortcuts_.setBindResult(ShortcutState::unavailable);
    shortcuts_.setAdvice({"Bind it yourself to: quillmark --trigger", "Add to the desktop"});
    // The bind result and the advice are set first, because it is this new binding that ends as
    // unavailable and gives the next view something to advise.
    shortcuts_.setShortcut(readShortcutName, readShortcutDefault);
    SettingsView view(store_, shortcuts_, loginItem_, [] {});
    QLabel* text = adviceLabel(view, QStringLiteral("Bind it yourself to: quillmark --trigger"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisibleTo(&view));
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse) << "a line to copy";
    QPushButton* add = withText<QPushButton>(view, QStringLiteral("Add to the desktop"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisibleTo(&view));
    EXPECT_EQ(shortcuts_.advicesTaken(), 0) << "never without the click";

    add->click();
    EXPECT_EQ(shortcuts_.advicesTaken(), 1);
    // Taking the advice made the shortcut active, and the open view has to hide both the text and
    // the button in response.
    EXPECT_EQ(shortcuts_.state(readShortcutName), ShortcutState::active);
    EXPECT_FALSE(add->isVisibleTo(&view)) << "the advice follows the new state";
    EXPECT_FALSE(text->isVisibleTo(&view));
}

TEST_F(SettingsWindowTest, TheLoginHandlerRunsOnChangesOnlyNotWhenTheFormIsShown) {
    // Stored before the form is built: filling the box from the store must not look like a change
    // and register the login item again.
    store_.setBool(openAtLoginKey, true);
    showSettings();
    EXPECT_TRUE(loginToggle().isChecked());
    EXPECT_TRUE(loginItem_.calls().empty());

    loginToggle().click();
    EXPECT_EQ(loginItem_.calls(), std::vector<std::string>{"unregister"});
    EXPECT_FALSE(store_.boolean(openAtLoginKey));
}

TEST_F(SettingsWindowTest, TheSecondShowBringsTheSameWindowWithItsFirstTourAction) {
    int firstTours = 0;
    int secondTours = 0;
    settings_.show([&] { ++firstTours; });
    TitledWindow* window = settings_.window();
    // An arbitrary position, so that a window built or placed anew would be noticed below.
    window->move(123, 45);
    // Closing only hides this window: the pointer stays valid and is compared after the second
    // show.
    window->close();
    EXPECT_FALSE(window->isVisible());
    settings_.show([&] { ++secondTours; });

    EXPECT_EQ(settings_.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(123, 45));
    int settingsWindows = 0;
    // `topLevelWidgets` includes hidden windows, so a leftover second settings window would be
    // counted as well.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        settingsWindows += widget->windowTitle() == QStringLiteral("Quillmark Settings") ? 1 : 0;
    }
    EXPECT_EQ(settingsWindows, 1);
    withText<QPushButton>(*window, QStringLiteral("How Quillmark works…"))->click();
    // The second show reuses the window together with the action given to the first; the action
    // passed the second time is not run.
    EXPECT_EQ(firstTours, 1);
    EXPECT_EQ(secondTours, 0);
}

TEST_F(SettingsWindowTest, ASpeedWrittenWhileTheWindowIsOpenShowsAtOnce) {
    const QWidget& window = showSettings();
    store_.setInteger(wpmKey, 475);  // as the reader's Up arrow stores it
    EXPECT_EQ(speedText(window), QStringLiteral("475 wpm"));
    EXPECT_EQ(field<QSlider>(window, QStringLiteral("Speed"))->value(), 475);
}

TEST_F(SettingsWindowTest, HowQuillmarkWorksOpensTheTourAndCtrlCommaComesBack) {
    QWidget& window = showSettings();
    withText<QPushButton>(window, QStringLiteral("How Quillmark works…"))->click();
    ASSERT_NE(tour_.window(), nullptr);
    EXPECT_TRUE(store_.boolean(hasSeenTourKey));
    // Hidden so that becoming visible again can only come from the shortcut pressed in the tour.
    window.hide();

    // Qt matches keyboard shortcuts against the active window, so the key press has to wait for
    // the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tour_.window()));
    QTest::keyClick(tour_.window(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(window.isVisible()) << "Ctrl+, opens the settings from the tour";
    EXPECT_EQ(settings_.window(), &window);
}

TEST_F(SettingsWindowTest, ClosingOneWindowWhileAnotherTitledOneIsUpKeepsThePolicyRegular) {
    struct Case {
        const char* name;
        bool settingsClosesFirst;
    };
    for (const Case c : {Case{"settings first", true}, Case{"tour first", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same workspace, so activations are counted relative to the start
        // of each case.
        const auto activations = workspace_.activations().size();
        showSettings();
        tour_.show([] {});
        ASSERT_EQ(application_.activationPolicy(), ActivationPolicy::regular);

        if (c.settingsClosesFirst) {
            settings_.window()->close();
        } else {
            tour_.window()->close();
        }
        EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::regular);
        // The editor must not come forward while one of the two windows is still up.
        EXPECT_EQ(workspace_.activations().size(), activations);

        if (c.settingsClosesFirst) {
            tour_.window()->close();
        } else {
            settings_.window()->close();
        }
        EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::accessory);
        // The last close brings exactly one new activation, that of the editor, whichever window
        // went first.
        ASSERT_EQ(workspace_.activations().size(), activations + 1);
        EXPECT_EQ(workspace_.activations().back(), editor);
    }
}

TEST_F(SettingsWindowTest, AnUntitledPanelDoesNotKeepThePolicyRegular) {
    // Stays visible throughout, so the policy can return to accessory only if this window is not
    // counted.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);  // as the reader panel is
    panel.resize(680, 280);
    panel.show();
    showSettings();
    settings_.window()->close();
    EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::accessory);
}

/// The same form on the file store of a temporary XDG config home, which another process
/// writes too.
TEST(SettingsWindowOnTheFileStore, ASpeedWrittenByAnotherProcessShowsOnceTheFileIsReread) {
    // Has to exist before `defaultsFilePath()` is asked, so that the path lies in the temporary
    // folder, and it outlives the stores that use the file.
    const TemporaryConfigHome home;
    JsonFileDefaults store(defaultsFilePath());
    registerPreferenceDefaults(store);
    MemoryGlobalShortcuts shortcuts(store, [](const std::string&) {});
    MemoryLoginItem loginItem;
    SettingsView view(store, shortcuts, loginItem, [] {});
    ASSERT_EQ(speedText(view), QStringLiteral("350 wpm"));

    // A second store on the same path stands in for the other process: it shares the file with
    // `store` but no memory.
    JsonFileDefaults otherProcess(defaultsFilePath());
    otherProcess.setInteger(wpmKey, 625);
    // Rereading has to notify the form as a local write would, because the view is not rebuilt
    // before the next check.
    store.reloadIfChanged();
    EXPECT_EQ(speedText(view), QStringLiteral("625 wpm"));

    QTest::keyClick(field<QSlider>(view, QStringLiteral("Speed")), Qt::Key_Right);
    // A newly opened store reads the value from disk, so this checks the file rather than what
    // `store` holds in memory. The step is 625 + 25 = 650.
    EXPECT_EQ(JsonFileDefaults(defaultsFilePath()).integer(wpmKey), 650) << "stored in the file";
}

TEST_F(SettingsWindowTest, EscapeAndCtrlWCloseTheSettingsAndTheTour) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_W, Qt::ControlModifier}}) {
        SCOPED_TRACE(key);
        QWidget& window = showSettings();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Sent to the widget that has the focus, as typed keys are, so a control that swallowed
        // the key would make the test fail.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::accessory);

        tour_.show([] {});
        ASSERT_TRUE(QTest::qWaitForWindowActive(tour_.window()));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Unlike the settings window, which is kept and hidden, the tour gives up its window on
        // closing.
        EXPECT_EQ(tour_.window(), nullptr);
        // Lets the closed tour window really go before the next round opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// Every label, button and box of `window` that is shown, with what it needs to show its text
/// whole, when that is more than it was given.
std::vector<std::string> clippedTexts(const QWidget& window) {
    std::vector<std::string> clipped;
    const auto report = [&](const QWidget& widget, const QString& text, QSize needed) {
        // Too little room in either direction is enough to cut the text.
        if (needed.width() > widget.width() || needed.height() > widget.height()) {
            clipped.push_back(text.toStdString() + " needs " + std::to_string(needed.width()) +
                              "x" + std::to_string(needed.height()) + ", has " +
                              std::to_string(widget.width()) + "x" +
                              std::to_string(widget.height()));
        }
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Hidden widgets are skipped, since their sizes need not be up to date; in the tour this
        // leaves the page on show.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) {
            continue;
        }
        // The size hint of a wrapping label is only one possible shape. What counts is that its
        // minimum width fits and that the lines, broken at the actual width, fit into the height.
        report(*label, label->text(),
               label->wordWrap()
                   ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                   : label->sizeHint());
    }
    // The base class covers push buttons and check boxes alike.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&window) && !button->text().isEmpty()) {
            report(*button, button->text(), button->sizeHint());
        }
    }
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->isVisibleTo(&window)) {
            report(*box, box->currentText(), box->minimumSizeHint());
        }
    }
    return clipped;
}

TEST_F(SettingsWindowTest, EveryTextFitsWithTheDesktopsFontsAtEverySize) {
    // `addApplicationFont` returns -1 when the file cannot be loaded. Without this check a missing
    // font would be replaced silently and the measurements would concern another one.
    ASSERT_GE(QFontDatabase::addApplicationFont(
                  QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")),
              0)
        << "Noto Sans (fonts-noto-core) is missing";
    const QFont before = QApplication::font();
    for (const char* family : {"DejaVu Sans", "Noto Sans"}) {
        for (const int points : {9, 11, 14}) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(points) + " pt");
            QFont font(QString::fromUtf8(family));
            font.setPointSize(points);
            // Set before the windows are built, so that their first layout already uses this font.
            QApplication::setFont(font);
            {
                // Services and controllers of its own for each round, because the fixture's
                // controllers would keep a window made under an earlier font.
                MemoryUserDefaults store;
                MemoryGlobalShortcuts shortcuts{store, [](const std::string&) {}};
                shortcuts.setBindResult(ShortcutState::heldElsewhere);  // its note shows too
                shortcuts.registerShortcut(std::string(readShortcutName), readShortcutDefault, {});
                SettingsWindowController settings{store, shortcuts, loginItem_, activation_,
                                                  application_};
                settings.show({});
                QWidget& window = *settings.window();
                // Makes sure the font has reached the form's labels; otherwise all six rounds
                // could measure the same one.
                ASSERT_EQ(window.findChild<QFormLayout*>()
                              ->itemAt(0, QFormLayout::LabelRole)
                              ->widget()
                              ->font()
                              .family(),
                          QString::fromUtf8(family));
                // Lays the window out now instead of at the next layout event, so that the sizes
                // read below are final.
                window.layout()->activate();
                EXPECT_EQ(clippedTexts(window), std::vector<std::string>{}) << "the settings";
                EXPECT_GE(window.height(), window.layout()->minimumSize().height());

                TourWindowController tour{activation_, application_, shortcuts, [] {}};
                tour.show([] {});
                for (int page = 0; page < 3; ++page) {
                    SCOPED_TRACE(page);
                    tour.window()->layout()->activate();
                    EXPECT_EQ(clippedTexts(*tour.window()), std::vector<std::string>{});
                    EXPECT_GE(tour.window()->height(),
                              tour.window()->layout()->minimumSize().height());
                    // Two presses of Next lead through the three pages; on the last there is
                    // nothing further to turn to.
                    if (page < 2) {
                        withText<QPushButton>(*tour.window(), QStringLiteral("Next"))->click();
                    }
                }
                tour.close(false);
                settings.window()->hide();
                // The deferred deletions run inside this block, while the services of the round
                // still exist.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    // The font belongs to the whole application, so the tests that follow would otherwise be laid
    // out with the last one tried.
    QApplication::setFont(before);
}

}  // namespace
}  // namespace quillmark
