// Notifications through Debian's dunst on a private session bus and X server: what the server
// is sent, a replacement by tag, the action's click, and no notifications where no server runs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/qt/QtNotifications.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

/// Waits for `condition` with the event loop running, so that the bus's answers arrive.
bool waitWithEvents(const std::function<bool()>& condition) {
    return waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        10s);
}

class QtNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto missing =
            missingTools({"Xvfb", "dbus-daemon", "dbus-send", "dunst", "dunstctl"});
        ASSERT_TRUE(missing.empty()) << "missing tool: " << missing.front();
        const std::string error = session_.start(X11TestSession::WindowManager::none);
        ASSERT_TRUE(error.empty()) << error;
        bus_ = QDBusConnection::connectToBus(
            QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
            QStringLiteral("notifications-test"));
        ASSERT_TRUE(bus_.isConnected());
    }

    void TearDown() override { QDBusConnection::disconnectFromBus(bus_.name()); }

    /// Starts dunst, printing every notification it receives to its log.
    void startDunst() {
        const pid_t dunst = session_.launch({"dunst", "-print"}).pid();
        ASSERT_TRUE(waitUntil(
            [&] { return session_.busNameOwner("org.freedesktop.Notifications") == dunst; }, 10s))
            << session_.logs();
    }

    std::string dunstLog() const {
        std::ifstream file(session_.folder() / "dunst.log");
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    int displayed() {
        const CommandResult count = session_.run({"dunstctl", "count", "displayed"});
        return count.exitCode == 0 ? std::atoi(count.output.c_str()) : -1;
    }

    X11TestSession session_;
    QDBusConnection bus_{QStringLiteral("none")};
};

TEST_F(QtNotificationsTest, DunstShowsReplacesAndInvokesTheAction) {
    ASSERT_NO_FATAL_FAILURE(startDunst());
    const auto notifications = QtNotifications::open(bus_);
    ASSERT_NE(notifications, nullptr);

    int invoked = 0;
    notifications->show({"hotkey", "Hotkey in use", "Super+Shift+R is held <elsewhere> & free",
                         "Open settings", [&] { ++invoked; }});
    ASSERT_TRUE(waitWithEvents([&] { return displayed() == 1; })) << session_.logs();
    const std::string first = dunstLog();
    EXPECT_NE(first.find("appname: 'Quillmark'"), std::string::npos) << first;
    EXPECT_NE(first.find("summary: 'Hotkey in use'"), std::string::npos) << first;
    EXPECT_NE(first.find("icon: 'quillmark'"), std::string::npos) << first;
    EXPECT_NE(first.find("desktop_entry: 'quillmark'"), std::string::npos) << first;
    EXPECT_NE(first.find("\"default\": \"Open settings\""), std::string::npos) << first;
    // dunst reads bodies as markup, so the text's own angle brackets and ampersand are escaped.
    EXPECT_NE(first.find("body: 'Super+Shift+R is held &lt;elsewhere&gt; &amp; free'"),
              std::string::npos)
        << first;

    // The same tag replaces what is on screen; another tag adds one without an action.
    notifications->show(
        {"hotkey", "Hotkey in use", "Ctrl+Alt+P is held", "Open settings", [&] { invoked += 10; }});
    ASSERT_TRUE(waitWithEvents(
        [&] { return dunstLog().find("body: 'Ctrl+Alt+P is held'") != std::string::npos; }));
    EXPECT_EQ(displayed(), 1);
    notifications->show({"other", "Something else", "", "", {}});
    ASSERT_TRUE(waitWithEvents([&] { return displayed() == 2; })) << session_.logs();

    // The user invokes the action of each notification on screen (the one without an action
    // does nothing).
    session_.run({"dunstctl", "action", "0"});
    session_.run({"dunstctl", "action", "1"});
    EXPECT_TRUE(waitWithEvents([&] { return invoked != 0; }));
    EXPECT_EQ(invoked, 10) << "the replacement's action runs, once";
}

TEST_F(QtNotificationsTest, NoneWhereTheBusHasNoServer) {
    // The test session's bus activates no notification server: its services folder is empty.
    std::ofstream(session_.folder() / "bus.conf")
        << "<busconfig><type>session</type><listen>unix:dir=" << session_.folder().string()
        << "</listen><auth>EXTERNAL</auth><servicedir>" << session_.folder().string()
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
           "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>";
    session_.launch({"dbus-daemon", "--nofork", "--nopidfile", "--print-address",
                     "--config-file=" + (session_.folder() / "bus.conf").string()});
    std::string address;
    ASSERT_TRUE(waitUntil(
        [&] {
            std::ifstream log(session_.folder() / "dbus-daemon.log");
            return static_cast<bool>(std::getline(log, address)) && !address.empty();
        },
        10s))
        << session_.logs();
    {
        QDBusConnection empty =
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("empty"));
        ASSERT_TRUE(empty.isConnected()) << address;
        EXPECT_EQ(QtNotifications::open(empty), nullptr);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("empty"));
}

}  // namespace
}  // namespace quillmark
