// The quillmark program on a private X11 desktop: its tray icon in an XEmbed tray (trayer)
// started before or after it, its menu's items clicked with xdotool, one instance per session,
// and what it says where X11 cannot serve it. Each test has its own Xvfb, bus, HOME and XDG
// folders.

#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/WindowClient.hpp"
#include "tests/support/RunProgram.hpp"
#include "tests/support/TestClipboardPrograms.hpp"
#include "tests/support/X11TestSession.hpp"
#include "tests/support/X11WindowTree.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr const char* clipboardWords = "Words on the clipboard for the reader to show.";
// Eight words, the number the log line checked in the menu test has to give. It also holds the
// phrase "primary selection", which that test searches for to show that the log does not quote
// what was read.
constexpr const char* selectedWords = "The selected words come from the primary selection.";

// Returns the text between the next two quote marks at or after `at` and moves `at` past the
// second one. For the line string "abc" with `at` 7, it returns abc and leaves `at` at 12. With no
// quote mark left it returns an empty string and leaves `at` alone.
std::string quoted(const std::string& line, std::size_t& at) {
    const auto open = line.find('"', at);
    if (open == std::string::npos) {
        return {};
    }
    const auto close = line.find('"', open + 1);
    at = close == std::string::npos ? line.size() : close + 1;
    // Without a closing quote `close` is npos, so the length is far beyond the line and substr
    // cuts it at the line's end; the rest of the line is returned.
    return line.substr(open + 1, close - open - 1);
}

class QuillmarkOnX11 : public ::testing::Test {
  protected:
    // The order matters: tools first, then the session, then the test's own connection to that
    // session's display. A failed ASSERT here makes GoogleTest skip the test's body, though
    // TearDown still runs.
    void SetUp() override {
        ::unsetenv("QT_QPA_PLATFORM");  // read by this process's Qt already, not for Quillmark's
        const auto missing = missingTools({"Xvfb", "dbus-daemon", "dbus-send", "openbox", "trayer",
                                           "status-notifier-watcher", "gtk-sni-tray-standalone",
                                           "xdotool", "xclip"});
        // The message is evaluated just when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(missing.empty()) << "missing tool: " << missing.front();
        const std::string error = session_.start(X11TestSession::WindowManager::openbox);
        ASSERT_EQ(error, "") << session_.logs();
        connection_ = X11Connection::open();
        ASSERT_TRUE(connection_);
    }

    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the session can still give
        // its logs.
        if (HasFailure()) {
            std::cerr << session_.logs();
        }
    }

    /// Writes the stored preferences Quillmark starts with: the tour already seen, unless asked.
    void storePreferences(bool hasSeenTour = true) {
        const auto folder = session_.folder() / "home/.config/quillmark";
        std::filesystem::create_directories(folder);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a test starts Quillmark. A test therefore calls this before
        // startQuillmark.
        std::ofstream(folder / "defaults.json")
            << "{\"hasSeenTour\": " << (hasSeenTour ? "true" : "false") << "}\n";
    }

    // The process takes the environment of the moment, so a test that changes DISPLAY or the Qt
    // platform does so first. A test waits with waitUntilRunning, or for a window, before it
    // relies on the program being up.
    ChildProcess& startQuillmark() { return session_.launch({QUILLMARK_PROGRAM}); }

    /// The socket a running Quillmark answers later starts on: it is up once Quillmark is.
    std::filesystem::path socketPath() const {
        const char* display = std::getenv("DISPLAY");
        // Drops the leading colon: with DISPLAY ":99" the socket is quillmark-99.socket. Without
        // DISPLAY it is quillmark-none.socket, which the test that runs without X11 relies on.
        const std::string tag = display != nullptr ? std::string(display).substr(1) : "none";
        return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) /
               ("quillmark-" + tag + ".socket");
    }

    bool waitUntilRunning() {
        // The path is worked out again at each poll, so DISPLAY has to stay as it was when
        // Quillmark was started until this returns. It gives false after 20 seconds, and the
        // caller decides what that means.
        return waitUntil([this] { return std::filesystem::exists(socketPath()); }, 20s);
    }

    void startTrayer() {
        session_.launch({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                         "--height", "24", "--SetDockType", "true"});
        // A window of trayer's class in the tree is the sign that it is up. A failed ASSERT in a
        // helper returns from the helper alone; the test goes on, but is marked as failed.
        ASSERT_TRUE(waitUntil([this] { return !treeEntries("trayer").empty(); }, 10s))
            << "trayer did not start";
    }

    /// Every window of the tree whose class is `windowClass`, shown or not.
    std::vector<TreeWindow> treeEntries(const std::string& windowClass) {
        // A new tree is made for each call, so that the waits which poll this see windows that
        // came or went in between.
        return X11WindowTree(*connection_).find(WindowKey::className, windowClass);
    }

    /// Quillmark's window embedded in trayer's panel, if any.
    std::optional<xcb_window_t> embeddedTrayIcon() {
        // Quillmark can have several windows of its class, so the class alone does not tell the
        // icon. The one wanted has a trayer window among its ancestors, which it gets when the
        // tray takes it in, and carries the _XEMBED_INFO property.
        const auto trays = treeEntries("trayer");
        for (const TreeWindow& icon : treeEntries("Quillmark")) {
            for (const TreeWindow& tray : trays) {
                // The whole chain of ancestors is searched, not just the parent, because a tray
                // may put windows of its own between its panel and the icon.
                if (std::find(icon.ancestors.begin(), icon.ancestors.end(), tray.id) !=
                        icon.ancestors.end() &&
                    connection_->property(icon.id, connection_->atom("_XEMBED_INFO"))) {
                    return icon.id;
                }
            }
        }
        return std::nullopt;
    }

    /// Quillmark's visible windows; those titled `name` when given.
    std::vector<ShownWindow> visibleWindows(const std::string& name = {}) {
        const X11WindowTree tree(*connection_);
        // The two searches differ: without a name it is the instance name, in lower case, that
        // picks Quillmark's windows; with a name it is the title alone, whichever program owns the
        // window.
        return name.empty() ? tree.findShown(WindowKey::instance, "quillmark")
                            : tree.findShown(WindowKey::title, name);
    }

    /// The reader panel on screen, if any.
    std::optional<ShownWindow> readerPanel() {
        for (const ShownWindow& window : visibleWindows()) {
            // The panel is known by its exact size, so a change to that size must be made here
            // too. Otherwise the waits for the panel to go would hold at once, which is why the
            // tests first wait for it to come.
            if (window.at.width == 680 && window.at.height == 280) {
                return window;
            }
        }
        return std::nullopt;
    }

    void click(int x, int y) {
        // xdotool clicks wherever the pointer is, so the move has to be done before the click. The
        // coordinates are those of the screen.
        session_.run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        session_.run({"xdotool", "click", "1"});
    }

    /// Opens the tray menu with a click on the icon; the menu's window.
    std::optional<ShownWindow> openMenu(xcb_window_t icon) {
        // Looked up for each click, since the tray may have moved the icon since the last one.
        const auto iconAt = X11WindowTree(*connection_).placement(icon);
        if (!iconAt) {
            return std::nullopt;
        }
        // Aims at the icon's middle: an icon 24 wide at x 1000 is clicked at 1012.
        click(iconAt->x + iconAt->width / 2, iconAt->y + iconAt->height / 2);
        std::optional<ShownWindow> menu;
        // The result is not needed: after a timeout `menu` is still empty, and that is what the
        // caller checks.
        waitUntil(
            [&] {
                for (const ShownWindow& window : visibleWindows()) {
                    // The menu has no title to go by here, so it is told by its size: over 100 and
                    // under 400 in both directions. The reader panel, 680 wide, falls outside.
                    // Another Quillmark window within these bounds could be taken for the menu, so
                    // none should be open when this is called.
                    if (window.id != icon && window.at.width > 100 && window.at.height > 100 &&
                        window.at.width < 400 && window.at.height < 400) {
                        menu = window;
                        return true;
                    }
                }
                return false;
            },
            5s);
        return menu;
    }

    /// Clicks the item `text` of the menu open on screen. Where the items sit comes from a menu
    /// of the same items laid out here, scaled to the size of the one on screen.
    void clickMenuItem(const ShownWindow& menu, const char* text) {
        // This menu is never shown; it serves to measure how far down each row sits.
        QMenu layout;
        QAction* wanted = nullptr;
        // Texts, order and separators (the empty strings) have to match the program's own menu,
        // since each row above the wanted one adds to its position. An item added to the program's
        // menu must be added here as well.
        for (const char* item :
             {"Read selection", "Read clipboard", "Read file…", "Recent", "",
              "How Quillmark works…", "Settings…", "Check for updates…", "", "Quit Quillmark"}) {
            // "Recent" is added as a submenu, so that its row is laid out as one; menuAction() is
            // the action that stands for that row.
            QAction* action = *item == '\0' ? layout.addSeparator()
                              : std::string(item) == "Recent"
                                  ? layout.addMenu(QStringLiteral("Recent"))->menuAction()
                                  : layout.addAction(QString::fromUtf8(item));
            // The match is on the whole text, so callers must include the "…" where the item has
            // one.
            if (std::string(item) == text) {
                wanted = action;
            }
        }
        ASSERT_NE(wanted, nullptr) << text;
        // Applies the style and font, which otherwise happens when a widget is first shown. The
        // sizes asked for next depend on them.
        layout.ensurePolished();
        const QSize laidOut = layout.sizeHint();
        const QRect item = layout.actionGeometry(wanted);
        // The middle of the menu's width lies within whichever row is wanted, so just the height
        // needs working out.
        const int x = menu.at.x + menu.at.width / 2;
        // Scales the row's middle from the layout to the real menu. With the middle at 60 in a
        // layout 200 high and a menu 300 high on screen, the click goes 60 * 300 / 200 = 90 below
        // the menu's top. Multiplying first keeps the integer division from losing the fraction.
        const int y = menu.at.y + item.center().y() * menu.at.height / laidOut.height();
        click(x, y);
    }

    /// The lines of Quillmark's log that hold `text`.
    std::vector<std::string> logLines(const std::string& text) {
        // The log is read from its start at each call, so counts cover the whole test and grow as
        // it goes on. A log that does not exist yet gives no lines, which lets a wait poll before
        // anything is written.
        std::ifstream log(session_.folder() / "quillmark.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            if (line.find(text) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// Puts `text` on `selection` ("clipboard" or "primary"), served by xclip.
    void offer(const char* selection, const char* text) {
        // One file for each selection, so that offering the second does not overwrite the first.
        const auto file = session_.folder() / (std::string(selection) + ".txt");
        std::ofstream(file) << text;
        // An X11 selection is served by its owner for as long as it is held. With -quiet xclip
        // stays in the foreground, so the launched process itself remains the owner.
        session_.launch({"xclip", "-quiet", "-selection", selection, "-i", file.string()});
        // Reads the selection back until it gives the text, so that a click that follows cannot
        // come before xclip owns it.
        ASSERT_TRUE(waitUntil(
            [&] {
                return session_.run({"xclip", "-o", "-selection", selection}).output == text;
            },
            5s));
    }

    /// The session's StatusNotifierWatcher's answer for `property`; empty without a watcher.
    std::string watcherProperty(const char* property) {
        return session_
            .run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
                  "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                  "string:org.kde.StatusNotifierWatcher", std::string("string:") + property})
            .output;
    }
    std::string registeredStatusNotifierItems() {
        // This is the reply as dbus-send prints it, not a parsed list: it has the word "array"
        // even when no item is registered, and each item is on a line with string "…".
        return watcherProperty("RegisteredStatusNotifierItems");
    }

    /// Starts a StatusNotifierWatcher and a host that registers with it, as a panel does, and
    /// waits for the host's registration.
    void startStatusNotifierHost() {
        session_.launch({"status-notifier-watcher"});
        // The word "array" in the reply shows that the watcher has answered, with or without items
        // in its list.
        ASSERT_TRUE(waitUntil(
            [this] { return registeredStatusNotifierItems().find("array") != std::string::npos; },
            10s))
            << "no watcher";
        session_.launch({"gtk-sni-tray-standalone", "--top"});
        ASSERT_TRUE(waitUntil(
            [this] {
                // dbus-send prints a true property as "boolean true"; a watcher without a host
                // does not give that.
                return watcherProperty("IsStatusNotifierHostRegistered").find("boolean true") !=
                       std::string::npos;
            },
            10s))
            << "no host";
    }

    /// Whether the watcher lists an item of process `pid`. Items are named by their bus
    /// connection ("org.kde.StatusNotifierItem-<pid>-<n>", or the unique name as Qt does),
    /// which the bus maps to a process.
    bool itemRegistered(pid_t pid) {
        const std::string items = registeredStatusNotifierItems();
        for (std::size_t at = items.find("string \""); at != std::string::npos;
             at = items.find("string \"", at + 1)) {
            // `at` is at the s of string ", so the opening quote is 7 characters on, and `quoted`
            // starts there.
            std::size_t from = at + 7;
            std::string item = quoted(items, from);
            // An entry may have an object path after the bus name: ":1.42/StatusNotifierItem"
            // becomes ":1.42". Without a slash, find gives npos and the whole entry is kept.
            item = item.substr(0, item.find('/'));
            const std::string owner =
                session_
                    .run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + item})
                    .output;
            // The bus answers with the process number as "uint32 <pid>". An item whose name has
            // left the bus gets an error instead, matches nothing, and the loop goes on to the
            // next.
            if (owner.find("uint32 " + std::to_string(pid)) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared before the connection and so destroyed after it: the test's connection closes while
    // its X server still runs.
    X11TestSession session_;
    std::unique_ptr<X11Connection> connection_;  ///< the test's own, to look at the windows
};

TEST_F(QuillmarkOnX11, TheTrayIconComesIntoATrayStartedBeforeIt) {
    storePreferences();
    startTrayer();
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    // The socket shows that Quillmark is up, not that the tray has taken its icon in, so that gets
    // a wait of its own.
    EXPECT_TRUE(waitUntil([this] { return embeddedTrayIcon().has_value(); }, 10s));
    EXPECT_TRUE(quillmark.running());
}

TEST_F(QuillmarkOnX11, TheTrayIconComesIntoATrayStartedAfterIt) {
    storePreferences();
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    // Checked before the tray is started, so that the icon found below is known to have come in
    // afterwards.
    EXPECT_FALSE(embeddedTrayIcon().has_value());
    startTrayer();
    EXPECT_TRUE(waitUntil([this] { return embeddedTrayIcon().has_value(); }, 10s));
    EXPECT_TRUE(quillmark.running());
}

TEST_F(QuillmarkOnX11, TheTrayItemRegistersWithAStatusNotifierHostStartedBeforeIt) {
    storePreferences();
    startStatusNotifierHost();
    // A failed ASSERT inside startStatusNotifierHost does not end this test, so the watcher's
    // answer is checked here as well, where a failure does.
    ASSERT_TRUE(waitUntil(
        [this] { return registeredStatusNotifierItems().find("array") != std::string::npos; },
        10s));
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    // The item is looked for by process, so one that another program registered would not count.
    EXPECT_TRUE(waitUntil([&] { return itemRegistered(quillmark.pid()); }, 10s))
        << registeredStatusNotifierItems();
}

TEST_F(QuillmarkOnX11, TheTrayItemRegistersWithAStatusNotifierHostStartedAfterIt) {
    storePreferences();
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    startStatusNotifierHost();
    EXPECT_TRUE(waitUntil([&] { return itemRegistered(quillmark.pid()); }, 10s))
        << registeredStatusNotifierItems();
    EXPECT_FALSE(embeddedTrayIcon().has_value());
}

TEST_F(QuillmarkOnX11, TheMenuItemsWorkWhenClicked) {
    storePreferences();
    startTrayer();
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    std::optional<xcb_window_t> icon;
    // The assignment in the condition keeps the window found, and each later click on the tray
    // uses it.
    ASSERT_TRUE(waitUntil([&] { return (icon = embeddedTrayIcon()).has_value(); }, 10s));

    // The text has to be on the clipboard before the item is clicked, as that is when it is read.
    offer("clipboard", clipboardWords);
    auto menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value()) << "no menu";
    clickMenuItem(*menu, "Read clipboard");
    ASSERT_TRUE(waitUntil([&] { return readerPanel().has_value(); }, 5s)) << "no reader";
    session_.run({"xdotool", "key", "Escape"});
    // The panel has to be gone before the next reading; otherwise the wait for the new panel would
    // be met by the old one, and choosing "Read selection" could close it instead.
    EXPECT_TRUE(waitUntil([&] { return !readerPanel().has_value(); }, 5s)) << "Escape";

    // Selected in the application in front.
    TestClipboardProgram selected(TestClipboardProgram::Role::owner,
                                  {{"UTF8_STRING", selectedWords}}, "PRIMARY",
                                  TestClipboardProgram::Window::inFront);
    // Being ready is not enough: the program's window must also be in front, since the selection
    // is to be read from the application there.
    ASSERT_TRUE(waitUntil(
        [&] { return selected.ready() && frontmostWindow(*connection_) == selected.topLevel(); },
        10s));
    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    clickMenuItem(*menu, "Read selection");
    ASSERT_TRUE(waitUntil([&] { return readerPanel().has_value(); }, 5s)) << "no reader";
    // The line is written once the reading's build has counted the words.
    EXPECT_TRUE(waitUntil([&] { return !logLines("words via").empty(); }, 5s));
    // Two readings have been shown by now, but one line is expected: the clipboard's reading
    // writes none with these words.
    EXPECT_EQ(logLines("words via").size(), 1u);
    // 8 is the number of words in selectedWords.
    EXPECT_EQ(logLines(": 8 words via accessibility").size(), 1u);
    // The phrase is part of selectedWords, so a log line that quoted the text read would be found
    // here.
    EXPECT_TRUE(logLines("primary selection").empty()) << "no selected text in the log";
    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    clickMenuItem(*menu, "Read selection");
    // The same item, chosen while the panel is open, closes it.
    EXPECT_TRUE(waitUntil([&] { return !readerPanel().has_value(); }, 5s)) << "the toggle";

    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    clickMenuItem(*menu, "How Quillmark works…");
    EXPECT_TRUE(waitUntil([&] { return !visibleWindows("How Quillmark works").empty(); }, 5s));

    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    clickMenuItem(*menu, "Settings…");
    EXPECT_TRUE(waitUntil([&] { return !visibleWindows("Quillmark Settings").empty(); }, 5s));

    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    clickMenuItem(*menu, "Check for updates…");
    // Opening the menu again shows that Quillmark still responds after the click, and gives an
    // update window time to appear before the check that none did.
    menu = openMenu(*icon);
    ASSERT_TRUE(menu.has_value());
    EXPECT_TRUE(visibleWindows("Software Update").empty())
        << "nothing comes in a build without an update key";
    clickMenuItem(*menu, "Quit Quillmark");
    ASSERT_TRUE(waitUntil([&] { return !quillmark.running(); }, 10s));
    EXPECT_EQ(quillmark.exitCode(), 0);
}

TEST_F(QuillmarkOnX11, ASecondStartShowsTheFirstOnesSettingsAndEnds) {
    storePreferences();
    ChildProcess& first = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    // Shows that the window found at the end was brought up by the second start.
    EXPECT_TRUE(visibleWindows("Quillmark Settings").empty());
    // The second start must end by itself within the 20 seconds; its exit code says that it handed
    // over properly.
    const CommandResult second = session_.run({QUILLMARK_PROGRAM}, 20s);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(waitUntil([&] { return !visibleWindows("Quillmark Settings").empty(); }, 5s));
    EXPECT_TRUE(first.running());
}

TEST_F(QuillmarkOnX11, AFileGivenIsReadByTheFirstStartAndThroughTheRunningOne) {
    storePreferences();
    // The space in the name checks that the path is passed on as a single argument.
    const std::filesystem::path book = session_.folder() / "harbour notes.md";
    std::filesystem::copy_file(std::filesystem::path(QUILLMARK_DOCUMENT_FIXTURES) / "harbour.md",
                               book);
    // The counts belong to harbour.md, so a change to that fixture changes this line.
    const std::string read = "document: 49 words in 2 sections";
    ChildProcess& first = session_.launch({QUILLMARK_PROGRAM, book.string()});
    ASSERT_TRUE(waitUntilRunning());
    EXPECT_TRUE(waitUntil([&] { return logLines(read).size() == 1; }, 20s))
        << "the first start reads it itself";

    // A later start, given the file relative to its working folder, hands it to the first.
    const std::string relative =
        std::filesystem::relative(book, std::filesystem::current_path()).string();
    // Makes sure that the path is relative; with an absolute one the check that follows would not
    // show that the working folder is taken into account.
    ASSERT_FALSE(relative.starts_with('/'));
    const CommandResult later = session_.run({QUILLMARK_PROGRAM, relative}, 20s);
    EXPECT_EQ(later.exitCode, 0);
    // The count includes the first start's line, so 2 means that the running instance read the
    // file once more.
    EXPECT_TRUE(waitUntil([&] { return logLines(read).size() == 2; }, 20s));

    const std::filesystem::path missing = std::filesystem::current_path() / "missing.txt";
    // The name is given as relative, but the message is expected to hold the full path, so
    // Quillmark has to resolve it before it complains.
    const CommandResult refused = session_.run({QUILLMARK_PROGRAM, "missing.txt"}, 20s);
    EXPECT_EQ(refused.exitCode, 1);
    std::ifstream log(session_.folder() / "commands.log");
    const std::string said((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(said.find("quillmark: cannot read " + missing.string() + ": cannot be opened"),
              std::string::npos)
        << said;
    EXPECT_EQ(logLines("document not read: cannot be opened").size(), 1u)
        << "and the running one says so";
    EXPECT_TRUE(first.running());
}

TEST_F(QuillmarkOnX11, TheSessionsEndQuitsItCleanly) {
    storePreferences();
    ChildProcess& quillmark = startQuillmark();
    ASSERT_TRUE(waitUntilRunning());
    // By default SIGTERM ends a process by signal, with no exit code of its own. An exit code of 0
    // thus shows that Quillmark caught it and went through its normal way out.
    ASSERT_EQ(::kill(quillmark.pid(), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !quillmark.running(); }, 10s));
    EXPECT_EQ(quillmark.exitCode(), 0) << "a normal quit, nothing leaked";
}

TEST_F(QuillmarkOnX11, TheFirstLaunchShowsTheTour) {
    storePreferences(false);
    startQuillmark();
    // There is no wait for the socket first, so the 20 seconds cover the start-up as well as the
    // window.
    EXPECT_TRUE(waitUntil([&] { return !visibleWindows("How Quillmark works").empty(); }, 20s));
}

TEST_F(QuillmarkOnX11, WithoutAnXServerItSaysWhatIsMissing) {
    // A copy, because setenv and unsetenv may invalidate the pointer that getenv returned. It is
    // put back before the checks, so that what follows finds the session's display again.
    std::string display = std::getenv("DISPLAY");
    ::setenv("DISPLAY", ":65000", 1);
    const CommandResult deadDisplay = session_.run({QUILLMARK_PROGRAM}, 20s);
    ::unsetenv("DISPLAY");
    const CommandResult noDisplay = session_.run({QUILLMARK_PROGRAM}, 20s);
    ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(deadDisplay.exitCode, 1);
    EXPECT_EQ(noDisplay.exitCode, 1);
    // The output of both runs is in this one log, so both messages are looked for in the same
    // text.
    std::ifstream log(session_.folder() / "commands.log");
    const std::string said((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(said.find("no X server answers on DISPLAY=:65000"), std::string::npos) << said;
    EXPECT_NE(said.find("no graphical session here"), std::string::npos) << said;
}

TEST_F(QuillmarkOnX11, WhereX11CannotServeItSaysSoOnceAndKeepsTheRest) {
    storePreferences();
    std::string display = std::getenv("DISPLAY");
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ChildProcess& quillmark = startQuillmark();
    // Kept in a variable instead of asserted here: a failed ASSERT would leave the test with
    // DISPLAY and QT_QPA_PLATFORM still changed. It also has to run before they are restored, as
    // the socket's name depends on DISPLAY.
    const bool running = waitUntilRunning();
    // Run under the same environment as the first, so that both work out the same socket.
    const CommandResult second = session_.run({QUILLMARK_PROGRAM}, 20s);
    ::unsetenv("QT_QPA_PLATFORM");
    ::setenv("DISPLAY", display.c_str(), 1);
    ASSERT_TRUE(running);
    EXPECT_EQ(second.exitCode, 0) << "the single instance works without X11";
    EXPECT_EQ(logLines("Quillmark cannot use X11 here").size(), 1u);
    // The two literals are joined by the compiler: the whole list has to be on a single line of
    // the log.
    EXPECT_EQ(logLines("(unavailable: the clipboard, the selection, the copy chord, the "
                       "applications)")
                  .size(),
              1u);
    EXPECT_TRUE(quillmark.running());
}

/// Sets (or with none, unsets) an environment variable for one scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the value, since the setenv or unsetenv below may invalidate the pointer.
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A copy would restore the variable a second time, perhaps over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    // A variable that was set to an empty string is set to empty again, and one that was not set
    // is unset.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Just the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(QuillmarkCommandLine, AnswersHelpAndVersionAnywhereAndSaysWhatItAccepts) {
    {
        // No desktop is needed to answer.
        ScopedVariable display("DISPLAY", nullptr);
        ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
        const auto version = testing::runProgram(QUILLMARK_PROGRAM, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // The whole output is compared, so this line changes with the program's version.
        EXPECT_EQ(version.out, "quillmark 0.1.0\n");
        const auto help = testing::runProgram(QUILLMARK_PROGRAM, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        // rfind from position 0 can match at the very start alone, so this checks that the help
        // begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: quillmark [--help | --version | --trigger | FILE]\n", 0),
                  0U)
            << help.out;
        EXPECT_NE(help.out.find("Super+Shift+R"), std::string::npos) << help.out;
    }
    ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
    const auto unknown = testing::runProgram(QUILLMARK_PROGRAM, {"--frobnicate"});
    // A wrong command line gives 2, while what cannot be done, such as a missing file or display,
    // gives 1.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("quillmark: unknown option --frobnicate\n"
                               "usage: quillmark [--help | --version | --trigger | FILE]\n"),
              std::string::npos)
        << unknown.err;
    EXPECT_TRUE(unknown.out.empty());
    const auto twoFiles = testing::runProgram(QUILLMARK_PROGRAM, {"a.txt", "b.txt"});
    EXPECT_EQ(twoFiles.exitCode, 2);
    EXPECT_NE(twoFiles.err.find("quillmark: one file at a time, not b.txt\n"), std::string::npos)
        << twoFiles.err;
}

TEST(QuillmarkCommandLine, TheHelpAndItsComplaintsSpeakTheUsersLanguage) {
    struct Case {
        // NAME=value settings for the run, handed to `env`.
        std::vector<std::string> environment;
        std::string usage;  // the first line
        std::string help;   // a phrase of the help
        std::string unknown;
        std::string twoFiles;
        std::string noSession;  // where there is no graphical session
    };
    // The cases go down the order in which the variables count: LANGUAGE, LC_ALL, LC_MESSAGES,
    // LANG. Each empties the stronger ones, so that a value inherited from the test run cannot
    // win. Some phrases hold a line break because the help wraps there; wrapping it differently
    // breaks the match.
    const Case cases[] = {
        {{"LANGUAGE=de"},
         "Aufruf: quillmark [--help | --version | --trigger | DATEI]\n",
         "um ihn Wort für Wort zu lesen",
         "quillmark: unbekannte Option --frobnicate\n",
         "quillmark: nur eine Datei auf einmal, nicht b.txt\n",
         "quillmark: hier läuft keine grafische Sitzung"},
        {{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=fr_FR.UTF-8"},
         "usage : quillmark [--help | --version | --trigger | FICHIER]\n",
         "pour le lire mot\npar mot",
         "quillmark: option inconnue --frobnicate\n",
         "quillmark: un seul fichier à la fois, pas b.txt\n",
         "quillmark: aucune session graphique ici"},
        {{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=es_ES.UTF-8"},
         "uso: quillmark [--help | --version | --trigger | ARCHIVO]\n",
         "para leerlo palabra por palabra",
         "quillmark: opción desconocida --frobnicate\n",
         "quillmark: un solo archivo a la vez, no b.txt\n",
         "quillmark: no hay ninguna sesión gráfica aquí"},
        {{"LANGUAGE=", "LC_ALL=C"},
         "usage: quillmark [--help | --version | --trigger | FILE]\n",
         "to read it one word at a\ntime",
         "quillmark: unknown option --frobnicate\n",
         "quillmark: one file at a time, not b.txt\n",
         "quillmark: no graphical session here"},
    };
    // Builds a command such as `env LANGUAGE=de quillmark --help`. The settings must come before
    // the program, and they reach that one run without touching the test's own environment.
    const auto run = [](const Case& c, const std::vector<std::string>& args) {
        std::vector<std::string> command = c.environment;
        command.emplace_back(QUILLMARK_PROGRAM);
        command.insert(command.end(), args.begin(), args.end());
        return testing::runProgram("/usr/bin/env", command);
    };
    for (const Case& c : cases) {
        // Names the failing case by its last setting, the one that decides the language.
        SCOPED_TRACE(c.environment.back());
        {
            ScopedVariable display("DISPLAY", nullptr);
            ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
            // Unset too, because with a platform such as "offscreen" Quillmark starts without a
            // display and the complaint checked below would not come.
            ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
            // Answered before the desktop starts: no display is needed.
            const auto help = run(c, {"--help"});
            EXPECT_EQ(help.exitCode, 0);
            EXPECT_EQ(help.out.rfind(c.usage, 0), 0U) << help.out;
            EXPECT_NE(help.out.find(c.help), std::string::npos) << help.out;
            EXPECT_NE(help.out.find("Super+Shift+R"), std::string::npos) << help.out;

            const auto noSession = run(c, {});
            EXPECT_EQ(noSession.exitCode, 1);
            EXPECT_EQ(noSession.err.rfind(c.noSession, 0), 0U) << noSession.err;
        }
        ScopedVariable platform("QT_QPA_PLATFORM", "offscreen");
        const auto unknown = run(c, {"--frobnicate"});
        EXPECT_EQ(unknown.exitCode, 2);
        // The two are joined, so the usage line has to follow the complaint directly, in the same
        // language.
        EXPECT_NE(unknown.err.find(c.unknown + c.usage), std::string::npos) << unknown.err;
        const auto twoFiles = run(c, {"a.txt", "b.txt"});
        EXPECT_EQ(twoFiles.exitCode, 2);
        EXPECT_NE(twoFiles.err.find(c.twoFiles + c.usage), std::string::npos) << twoFiles.err;
    }
}

}  // namespace
}  // namespace quillmark
