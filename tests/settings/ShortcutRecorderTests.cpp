/*
 * Drives the shortcut recorder widget with real Qt events and checks three results together: the
 * button text, the note below it, and the entry left in the store. A mouse click on the button
 * starts recording, a key press then goes through the recorder to the in-memory shortcuts, and
 * these write the in-memory defaults. Changes made directly to the shortcuts or the store must
 * travel the other way and show up on the button. The fixture registers "read" before it builds
 * the recorder on it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>

#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "settings/ShortcutRecorder.hpp"

namespace quillmark {
namespace {

// The tests look in the store under this key directly, so they check what is persisted and not
// just what the button claims.
const std::string readKey = shortcutDefaultsKey(readShortcutName);
const DefaultsValue defaultEntry = encodeShortcut(readShortcutDefault);

/// The recorder of "read" in a window of its own, on in-memory shortcuts.
class ShortcutRecorderTest : public ::testing::Test {
  protected:
    // The child widgets are looked up by object name, so renaming them in the recorder leaves null
    // pointers here. The window has to be shown because note() relies on isVisible(), which is
    // false for a child of a hidden window.
    ShortcutRecorderTest() {
        shortcuts_.registerShortcut("read", readShortcutDefault, [] {});
        recorder_ = new ShortcutRecorder(shortcuts_, "read", &window_);
        button_ = recorder_->findChild<QPushButton*>("shortcutButton");
        note_ = recorder_->findChild<QLabel*>("shortcutNote");
        window_.show();
    }

    /// A key press as X11 delivers it: with the key's X11 key code as the native scan code.
    void press(int key, Qt::KeyboardModifiers modifiers, quint32 x11KeyCode) {
        // sendEvent() delivers synchronously, so expectations can follow at once. It also bypasses
        // Qt's shortcut matching, which is why the test about window shortcuts uses
        // QTest::keyClick() instead.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, x11KeyCode, 0, 0);
        QApplication::sendEvent(button_, &event);
    }

    QString buttonText() const { return button_->text(); }
    /// The note below the button; empty when it is hidden.
    QString note() const { return note_->isVisible() ? note_->text() : QString(); }

    // Declaration order matters: the window is destroyed before the shortcuts and the store, and
    // the recorder inside it goes while both still exist.
    MemoryUserDefaults store_;
    MemoryGlobalShortcuts shortcuts_{store_, [](const std::string&) {}};
    QWidget window_;
    ShortcutRecorder* recorder_ = nullptr;
    QPushButton* button_ = nullptr;
    QLabel* note_ = nullptr;
};

TEST_F(ShortcutRecorderTest, ShowsTheStoredShortcutAsDesktopsWriteIt) {
    EXPECT_EQ(buttonText(), "Super+Shift+R");
    shortcuts_.setShortcut("read", Shortcut{49, controlModifier | optionModifier});
    EXPECT_EQ(buttonText(), "Ctrl+Alt+Space");
    // A stored false means "no shortcut", unlike an absent entry. Writing it straight to the store
    // also checks that the button follows changes that did not come through setShortcut().
    store_.setBool(readKey, false);
    EXPECT_EQ(buttonText(), "Record Shortcut");
    EXPECT_EQ(note(), "");
}

TEST_F(ShortcutRecorderTest, NamesTheKeyAsTheActiveLayoutLabelsIt) {
    // Under Dvorak the key at R's position types P: the button and its note say P.
    shortcuts_.setBindResult(ShortcutState::heldElsewhere);
    // 15 is the key code kept in a Shortcut, not the X11 code; press() sends 27 for the same key.
    shortcuts_.setKeyLabel(15, "P");
    EXPECT_EQ(buttonText(), "Super+Shift+P");
    EXPECT_EQ(note(), "Super+Shift+P is in use by another application");
}

TEST_F(ShortcutRecorderTest, RecordsTakesRefusesCancelsAndClears) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 x11KeyCode;
        DefaultsValue entry;  ///< stored afterwards
        // True for refused keys: the recorder keeps waiting for a usable one.
        bool stillRecording;
        QString note;
    };
    // Rows fall into refused, taken, cancelled and cleared. Shift does not count as a sufficient
    // modifier for a letter, while F5 needs none. Control alone is the start of a combination, so
    // it gets no complaint. Escape cancels when bare but is recorded with Ctrl+Shift. The stored
    // modifiers are sums of Carbon bits: Super+Alt is 256 + 2048 = 2304, Ctrl+Shift is 4096 + 512
    // = 4608.
    const Case cases[] = {
        {"bare letter", Qt::Key_R, Qt::NoModifier, 27, defaultEntry, true,
         "Add Super, Ctrl or Alt to this key"},
        {"Shift and a letter", Qt::Key_R, Qt::ShiftModifier, 27, defaultEntry, true,
         "Add Super, Ctrl or Alt to this key"},
        {"a modifier alone", Qt::Key_Control, Qt::ControlModifier, 37, defaultEntry, true, ""},
        {"a key off the table", Qt::Key_unknown, Qt::MetaModifier, 0, defaultEntry, true,
         "This key cannot be used"},
        {"F5 alone", Qt::Key_F5, Qt::NoModifier, 71,
         std::string(R"({"carbonKeyCode":96,"carbonModifiers":0})"), false, ""},
        {"Super+Alt+K", Qt::Key_K, Qt::MetaModifier | Qt::AltModifier, 45,
         std::string(R"({"carbonKeyCode":40,"carbonModifiers":2304})"), false, ""},
        {"Ctrl+Shift+Escape", Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier, 9,
         std::string(R"({"carbonKeyCode":53,"carbonModifiers":4608})"), false, ""},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 9, defaultEntry, false, ""},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, false, false, ""},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 119, false, false, ""},
    };
    for (const auto& [name, key, modifiers, x11KeyCode, entry, stillRecording, noteText] : cases) {
        SCOPED_TRACE(name);
        // Restores the default first, since the Backspace and Delete rows leave false behind.
        shortcuts_.setShortcut("read", readShortcutDefault);
        QTest::mouseClick(button_, Qt::LeftButton);
        ASSERT_TRUE(recorder_->isRecording());
        EXPECT_TRUE(shortcuts_.bound().empty()) << "the hotkey must not fire while recording";

        press(key, modifiers, x11KeyCode);
        EXPECT_EQ(store_.value(readKey), entry);
        EXPECT_EQ(recorder_->isRecording(), stillRecording);
        EXPECT_EQ(note(), noteText);
        // A refused key must not spoil the session: Escape still cancels it, the old entry
        // survives, and the next row starts with an idle recorder.
        if (stillRecording) {
            press(Qt::Key_Escape, Qt::NoModifier, 9);
            ASSERT_FALSE(recorder_->isRecording());
            EXPECT_EQ(store_.value(readKey), defaultEntry);
        }
        const auto stored = shortcuts_.shortcut("read");
        EXPECT_EQ(buttonText(),
                  stored ? QString::fromStdString(shortcutText(*stored)) : "Record Shortcut");
        // Ending the recording binds the hotkey again, except after clearing, when nothing is
        // stored to bind.
        EXPECT_EQ(shortcuts_.bound().contains("read"), stored.has_value());
    }
}

TEST_F(ShortcutRecorderTest, WhileRecordingTheWindowsShortcutsDoNotTakeTheKeys) {
    int triggered = 0;
    QAction action(&window_);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window_.addAction(&action);
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    // A shortcut with window context matches only in the active window; without this the first
    // expectation would pass for the wrong reason.
    QApplication::setActiveWindow(&window_);

    QTest::mouseClick(button_, Qt::LeftButton);
    ASSERT_TRUE(recorder_->isRecording());
    QTest::keyClick(button_, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(triggered, 0);

    // Ends recording, so the second click differs from the first in that state alone.
    press(Qt::Key_Escape, Qt::NoModifier, 9);
    QTest::keyClick(button_, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1) << "the action itself works once recording has ended";
}

TEST_F(ShortcutRecorderTest, SaysWhenAnotherProgramHoldsTheShortcut) {
    shortcuts_.setBindResult(ShortcutState::heldElsewhere);
    shortcuts_.setShortcut("read", Shortcut{40, commandModifier | optionModifier});
    EXPECT_EQ(buttonText(), "Super+Alt+K");
    EXPECT_EQ(note(), "Super+Alt+K is in use by another application");

    // The outcome is set before the shortcut, so that the new binding meets it and the old note
    // has to vanish.
    shortcuts_.setBindResult(ShortcutState::active);
    shortcuts_.setShortcut("read", readShortcutDefault);
    EXPECT_EQ(note(), "");
}

}  // namespace
}  // namespace quillmark
