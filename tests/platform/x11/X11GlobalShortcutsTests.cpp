// The hotkey on a real X server: a private Xvfb with openbox per test, keys pressed with
// xdotool (through XTest, as a keyboard would), the preferences in the session's own config
// home. This process maps no window, like the application with only its tray icon.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/qt/QtEventLoop.hpp"
#include "platform/x11/X11Connection.hpp"
#include "platform/x11/X11GlobalShortcuts.hpp"
#include "platform/x11/XcbXkb.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "settings/ShortcutRecorder.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

const Shortcut superShiftT{17, commandModifier | shiftModifier};
const Shortcut superAltK{40, commandModifier | optionModifier};
const Shortcut ctrlAltJ{38, controlModifier | optionModifier};

constexpr xcb_keycode_t x11KeyR = 27;

/// Runs the Qt event loop until `condition` holds, for at most 10 seconds.
bool runUntil(const std::function<bool()>& condition) {
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    poll.start(10);
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

class X11GlobalShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing;
        for (const auto& tool : missingTools({"Xvfb", "openbox", "xdotool", "dbus-daemon"})) {
            missing += " " + tool;
        }
        ASSERT_TRUE(missing.empty()) << "missing tools:" << missing;
        const std::string error = session_.start(X11TestSession::WindowManager::openbox);
        ASSERT_TRUE(error.empty()) << error;
        other_ = X11Connection::open();
        ASSERT_TRUE(other_);
        store_ = std::make_unique<JsonFileDefaults>(defaultsFilePath(), &scheduler_);
    }

    /// The shortcuts as the application registers them, and a second one that tests press
    /// after the keys under test: events come in order, so once it has fired, every earlier
    /// press has been handled.
    void startShortcuts() {
        shortcuts_ = std::make_unique<X11GlobalShortcuts>(
            *store_, [this](const std::string& message) { warnings_.push_back(message); });
        shortcuts_->registerShortcut("read", readShortcutDefault, [this] { ++reads_; });
        shortcuts_->registerShortcut("marker", superShiftT, [this] { ++markers_; });
        ASSERT_EQ(shortcuts_->state("marker"), ShortcutState::active);
    }

    void xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto result = session_.run(command);
        ASSERT_EQ(result.exitCode, 0) << session_.logs();
    }

    /// Presses the marker's keys and waits until the marker has fired.
    void settle() {
        const int before = markers_;
        xdotool({"key", "super+shift+t"});
        ASSERT_TRUE(runUntil([&] { return markers_ == before + 1; })) << session_.logs();
    }

    /// The modifier state of the core keyboard, locks included.
    std::uint16_t modifierState() {
        const XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
            other_->get(), xcb_query_pointer(other_->get(), other_->root()), nullptr));
        return pointer ? pointer->mask : 0;
    }

    /// Grabs `modifiers`+R on the root window for the other client; true when it got it.
    bool otherClientGrabsR(std::uint16_t modifiers) {
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(
            other_->get(),
            xcb_grab_key_checked(other_->get(), 0, other_->root(), modifiers, x11KeyR,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        return !error;
    }

    X11TestSession session_;
    QtEventLoop scheduler_;
    std::unique_ptr<X11Connection> other_;  ///< another X client
    std::unique_ptr<JsonFileDefaults> store_;
    std::unique_ptr<X11GlobalShortcuts> shortcuts_;
    std::vector<std::string> warnings_;
    int reads_ = 0;
    int markers_ = 0;
};

TEST_F(X11GlobalShortcutsTest, FiresOnceOnReleaseWhateverTheLockKeys) {
    ASSERT_NO_FATAL_FAILURE(startShortcuts());
    EXPECT_EQ(shortcuts_->state("read"), ShortcutState::active);
    EXPECT_TRUE(warnings_.empty());
    struct Case {
        const char* name;
        const char* toggle;         ///< the lock key pressed before the hotkey, if any
        std::uint16_t lockedState;  ///< the locks on once it is pressed
    };
    const Case cases[] = {
        {"no locks", nullptr, 0},
        {"Num Lock on", "Num_Lock", XCB_MOD_MASK_2},
        {"Num Lock and Caps Lock on", "Caps_Lock", XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
        {"Caps Lock on", "Num_Lock", XCB_MOD_MASK_LOCK},
    };
    int expected = 0;
    for (const auto& [name, toggle, lockedState] : cases) {
        SCOPED_TRACE(name);
        if (toggle != nullptr) {
            xdotool({"key", toggle});
        }
        ASSERT_EQ(modifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), lockedState);
        xdotool({"key", "super+shift+r"});
        settle();
        EXPECT_EQ(reads_, ++expected);
    }
}

TEST_F(X11GlobalShortcutsTest, HeldKeysFireOnceWhenReleased) {
    // First, that the server repeats a key held through XTest: a window of the other client,
    // focused, counts the presses of a held R.
    const xcb_window_t window = xcb_generate_id(other_->get());
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(other_->get(), XCB_COPY_FROM_PARENT, window, other_->root(), 0, 0, 100, 100,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(other_->get(), window);
    xcb_set_input_focus(other_->get(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    other_->dispatchPending();
    const auto heldSince = std::chrono::steady_clock::now();
    xdotool({"keydown", "r"});
    int presses = 0;
    while (presses < 5 &&
           other_->waitForEvent(
               [](const xcb_generic_event_t& event) { return eventType(event) == XCB_KEY_PRESS; },
               deadlineIn(10s))) {
        ++presses;
    }
    const auto repeatsTook = std::chrono::steady_clock::now() - heldSince;
    xdotool({"keyup", "r"});
    ASSERT_EQ(presses, 5) << "the server does not repeat held keys, so this test proves nothing";

    // The hotkey held as long again, twice over: nothing while held, one key-up on release.
    ASSERT_NO_FATAL_FAILURE(startShortcuts());
    xdotool({"keydown", "super+shift+r"});
    QTest::qWait(static_cast<int>(
        2 * std::chrono::duration_cast<std::chrono::milliseconds>(repeatsTook).count()));
    EXPECT_EQ(reads_, 0);
    xdotool({"keyup", "r"});
    xdotool({"keyup", "super+shift"});
    settle();
    EXPECT_EQ(reads_, 1);
}

TEST_F(X11GlobalShortcutsTest, ChangingTheStoredShortcutMovesTheGrab) {
    ASSERT_NO_FATAL_FAILURE(startShortcuts());

    // From the settings window: the same store.
    shortcuts_->setShortcut("read", superAltK);
    EXPECT_TRUE(otherClientGrabsR(XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT)) << "the old grab is kept";
    xdotool({"key", "super+shift+r"});
    xdotool({"key", "super+alt+k"});
    settle();
    EXPECT_EQ(reads_, 1);

    // From another process writing the file.
    JsonFileDefaults otherProcess(defaultsFilePath());
    otherProcess.setString(shortcutDefaultsKey("read"), encodeShortcut(ctrlAltJ));
    ASSERT_TRUE(runUntil([&] { return shortcuts_->shortcut("read") == ctrlAltJ; }));
    xdotool({"key", "super+alt+k"});
    xdotool({"key", "ctrl+alt+j"});
    settle();
    EXPECT_EQ(reads_, 2);

    // Cleared there: nothing fires.
    otherProcess.setBool(shortcutDefaultsKey("read"), false);
    ASSERT_TRUE(runUntil([&] { return shortcuts_->state("read") == ShortcutState::none; }));
    xdotool({"key", "ctrl+alt+j"});
    settle();
    EXPECT_EQ(reads_, 2);
}

TEST_F(X11GlobalShortcutsTest, NumLockIsFoundWhereverItIsMapped) {
    ASSERT_NO_FATAL_FAILURE(startShortcuts());
    int changes = 0;
    const auto observation = shortcuts_->observe("read", [&] { ++changes; });

    // Move the modifier of Num Lock from Mod2 to Mod3, as some layouts do.
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        other_->get(), xcb_get_modifier_mapping(other_->get()), nullptr));
    ASSERT_TRUE(mapping);
    const std::size_t perModifier = mapping->keycodes_per_modifier;
    std::vector<xcb_keycode_t> keyCodes(
        xcb_get_modifier_mapping_keycodes(mapping.get()),
        xcb_get_modifier_mapping_keycodes(mapping.get()) + 8 * perModifier);
    for (std::size_t i = 0; i < perModifier; ++i) {
        ASSERT_EQ(keyCodes[5 * perModifier + i], 0) << "Mod3 is in use already";
        std::swap(keyCodes[4 * perModifier + i], keyCodes[5 * perModifier + i]);
    }
    const XcbReply<xcb_set_modifier_mapping_reply_t> set(xcb_set_modifier_mapping_reply(
        other_->get(),
        xcb_set_modifier_mapping(other_->get(), static_cast<std::uint8_t>(perModifier),
                                 keyCodes.data()),
        nullptr));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->status, XCB_MAPPING_STATUS_SUCCESS);
    ASSERT_TRUE(runUntil([&] { return changes > 0; })) << "the remapping went unnoticed";

    xdotool({"key", "Num_Lock"});
    ASSERT_EQ(modifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_3), XCB_MOD_MASK_3);
    xdotool({"key", "super+shift+r"});
    settle();
    EXPECT_EQ(reads_, 1);
}

TEST_F(X11GlobalShortcutsTest, AnotherClientHoldingTheShortcutIsReported) {
    ASSERT_TRUE(otherClientGrabsR(XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    ASSERT_NO_FATAL_FAILURE(startShortcuts());
    EXPECT_EQ(shortcuts_->state("read"), ShortcutState::heldElsewhere);
    ASSERT_EQ(warnings_.size(), 1U);
    EXPECT_NE(warnings_[0].find("Super+Shift+R is held by another program"), std::string::npos)
        << warnings_[0];

    ShortcutRecorder recorder(*shortcuts_, "read");
    recorder.show();
    const auto* note = recorder.findChild<QLabel*>("shortcutNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "Super+Shift+R is in use by another application");

    // A free combination recorded instead works, and the note goes.
    shortcuts_->setShortcut("read", superAltK);
    EXPECT_EQ(shortcuts_->state("read"), ShortcutState::active);
    EXPECT_FALSE(note->isVisible());
    xdotool({"key", "super+alt+k"});
    settle();
    EXPECT_EQ(reads_, 1);
}

TEST_F(X11GlobalShortcutsTest, KeysAreLabelledAsTheActiveLayoutLabelsThem) {
    ASSERT_TRUE(missingTools({"setxkbmap"}).empty()) << "missing tool: setxkbmap";
    ASSERT_NO_FATAL_FAILURE(startShortcuts());
    ShortcutRecorder recorder(*shortcuts_, "read");
    const auto* button = recorder.findChild<QPushButton*>();
    ASSERT_TRUE(button);
    struct Case {
        std::vector<std::string> layout;
        Shortcut shortcut;
        std::string label;
    };
    const Shortcut ctrlAltZ{6, controlModifier | optionModifier};
    const Shortcut superQ{12, commandModifier};
    const Shortcut superF5{96, commandModifier};
    const Case cases[] = {
        {{"us", "-variant", "dvorak"}, readShortcutDefault, "Super+Shift+P"},
        {{"de"}, ctrlAltZ, "Ctrl+Alt+Y"},
        {{"fr"}, superQ, "Super+A"},
        {{"ru"}, readShortcutDefault, "Super+Shift+\xD0\x9A"},  // a Cyrillic letter: Ka
        {{"us"}, readShortcutDefault, "Super+Shift+R"},
        {{"de"}, superF5, "Super+F5"},  // a key that types nothing: its name
        {{"us,ru"}, superQ, "Super+Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> command{"setxkbmap", "-layout"};
        command.insert(command.end(), c.layout.begin(), c.layout.end());
        ASSERT_EQ(session_.run(command).exitCode, 0) << session_.logs();
        EXPECT_TRUE(runUntil([&] { return shortcuts_->label(c.shortcut) == c.label; }))
            << shortcuts_->label(c.shortcut);
        // The settings' recorder follows the layout as it changes.
        shortcuts_->setShortcut("read", c.shortcut);
        EXPECT_TRUE(runUntil([&] { return button->text() == QString::fromStdString(c.label); }))
            << button->text().toStdString();
    }
    // With the second group of "us,ru" locked, the keys are labelled in Russian.
    const XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        other_->get(),
        xcb_xkb_use_extension(other_->get(), XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    ASSERT_TRUE(xkb && xkb->supported);
    xcb_xkb_latch_lock_state(other_->get(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, 1, 0, 0, 0);
    other_->flush();
    EXPECT_TRUE(runUntil([&] { return shortcuts_->label(superQ) == "Super+\xD0\x99"; }))
        << shortcuts_->label(superQ);
}

TEST(X11GlobalShortcutsWithoutDisplay, SayEveryShortcutIsUnavailable) {
    const char* display = std::getenv("DISPLAY");
    const std::optional<std::string> saved =
        display ? std::optional<std::string>(display) : std::nullopt;
    ::unsetenv("DISPLAY");
    MemoryUserDefaults store;
    std::vector<std::string> warnings;
    X11GlobalShortcuts shortcuts(store,
                                 [&](const std::string& message) { warnings.push_back(message); });
    shortcuts.registerShortcut("read", readShortcutDefault, [] {});
    if (saved) {
        ::setenv("DISPLAY", saved->c_str(), 1);
    }
    EXPECT_EQ(shortcuts.state("read"), ShortcutState::unavailable);
    EXPECT_EQ(store.value(shortcutDefaultsKey("read")),
              DefaultsValue{encodeShortcut(readShortcutDefault)});
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_EQ(warnings[0], "no X display: global shortcuts are off");
    EXPECT_NE(warnings[1].find("Super+Shift+R cannot be delivered"), std::string::npos)
        << warnings[1];
}

}  // namespace
}  // namespace quillmark
