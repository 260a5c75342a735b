// The hotkey through the GlobalShortcuts portal, against a portal double on a private session
// bus: the session created with the shortcut and the constant token, the reading on Deactivated
// of its own session only, a new session for a new hotkey, and a portal that refuses or is not
// there.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/wayland/PortalShortcuts.hpp"
#include "tests/support/RunProgram.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// The service, path and interface names are those of the desktop portal, claimed on the test's
// private bus, so the session's real portal is not involved.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

/// One CreateSession call as the portal received it.
struct Created {
    // Chosen by the caller; it becomes the last part of the request path on which the Response is
    // sent.
    QString handleToken;
    // Becomes the last part of the session path in the same way.
    QString sessionToken;
    std::vector<std::pair<QString, QString>> shortcuts;  ///< (id, preferred trigger)
};

/// The portal's GlobalShortcuts as KDE's answers: CreateSession answered by a Response on the
/// request's path, sessions closed on request.
class PortalDouble final : public QDBusVirtualObject {
  public:
    // Keeps a handle to the portal's connection for the signals that a test sends by itself;
    // answers to calls go out on the connection passed to handleMessage().
    explicit PortalDouble(QDBusConnection bus) : bus_(std::move(bus)) {}

    std::vector<Created> created;
    std::vector<QString> closed;
    // Sent with the next Response: 0 means granted, anything else refused. Set it before the
    // client asks.
    uint responseCode = 0;

    QString introspect(const QString&) const override { return {}; }

    // Receives the calls for the portal's path and the paths below it. Returning false leaves a
    // call unhandled, and QtDBus then answers the caller with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("Close")) {
            // The path of the call is the object to be closed, so this records which session the
            // client gave up.
            closed.push_back(message.path());
            connection.send(message.createReply());
            return true;
        }
        if (message.member() != QLatin1String("CreateSession")) {
            return false;
        }
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
        Created call{options.value(QStringLiteral("handle_token")).toString(),
                     options.value(QStringLiteral("session_handle_token")).toString(),
                     {}};
        // A nested array of (id, properties) structures arrives still marshalled, so it is walked
        // by hand. Each begin needs its end, and the fields must be read in the order in which
        // they were sent.
        const QDBusArgument list =
            options.value(QStringLiteral("shortcuts")).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString id;
            QVariantMap properties;
            list.beginStructure();
            list >> id >> properties;
            list.endStructure();
            call.shortcuts.emplace_back(
                id, properties.value(QStringLiteral("preferred_trigger")).toString());
        }
        list.endArray();
        created.push_back(call);
        // The portal builds its paths from the caller's unique bus name without the colon and with
        // dots made underscores: ":1.7" becomes "1_7", giving a request path that ends in
        // request/1_7/ and the token. A client can therefore work out the path and listen on it
        // before it calls.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = portalPath + "/request/" + sender + "/" + call.handleToken;
        session = portalPath + "/session/" + sender + "/" + call.sessionToken;
        // The reply goes out ahead of the Response, and D-Bus keeps the order of messages from one
        // sender, so the client has its request handle before the outcome arrives.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << responseCode << QVariantMap{{QStringLiteral("session_handle"), session}};
        connection.send(response);
        return true;
    }

    /// The key of `id` released in `sessionPath`.
    void deactivate(const QString& sessionPath, const QString& id) {
        // The arguments follow the portal's signature: session path, shortcut id, timestamp as a
        // 64-bit unsigned number, and a map of options. Other types would give the signal another
        // signature, and a client's typed slot would not match it.
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface,
                                                         QStringLiteral("Deactivated"));
        signal << QVariant::fromValue(QDBusObjectPath(sessionPath)) << id << quint64{1}
               << QVariantMap{};
        bus_.send(signal);
    }

    // Path of the newest session, empty until the first CreateSession. Tests wait on it and pass
    // it to deactivate().
    QString session;

  private:
    QDBusConnection bus_;
};

/// Runs the event loop until `until` holds or `timeout` has passed.
void settle(const std::function<bool()>& until, std::chrono::milliseconds timeout = 5s) {
    // Both ends of the bus live in this process, so nothing is answered unless events are
    // processed here. A condition that is constantly false turns the call into a fixed wait, which
    // is how tests check that something does not happen.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!until() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // One more pass after the condition holds, so that messages already waiting are handled too
    // and a surplus reading or session would show in the counts.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class PortalShortcutsTest : public ::testing::Test {
  protected:
    // Starts a bus of its own for the test and connects to it twice, so that portal and client are
    // separate peers with their own unique names, as in a real session.
    void SetUp() override {
        ASSERT_TRUE(missingTools({"dbus-daemon"}).empty());
        // With --nofork the daemon stays the process that was started, so bus_ holds the daemon
        // itself and not a parent that has already ended.
        bus_ = ChildProcess(spawnInGroup(
            {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket_}, {}));
        // The daemon creates its socket a little after it starts; connecting before then would
        // fail.
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(socket_); }, 10s));
        const QString address = QString::fromStdString("unix:path=" + socket_);
        portalBus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("portal")));
        clientBus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("client")));
        ASSERT_TRUE(portalBus_->isConnected() && clientBus_->isConnected());
        portal_ = std::make_unique<PortalDouble>(*portalBus_);
    }
    // The client goes first, while its connection is still open. The connection names must then be
    // released, because connectToBus() returns an existing connection of the same name, and the
    // next test would get the one to this test's bus.
    void TearDown() override {
        shortcuts_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // The object is in place before the service name is claimed, so a client that finds the name
    // also finds the object. SubPath brings in calls to the session paths below it, which Close
    // needs.
    void servePortal() {
        ASSERT_TRUE(
            portalBus_->registerVirtualObject(portalPath, portal_.get(), QDBusConnection::SubPath));
        ASSERT_TRUE(portalBus_->registerService(portalService));
    }
    // Registers the read shortcut with a callback that counts readings. The portal's answer is not
    // awaited; a test has to call settle() for that.
    void start() {
        shortcuts_ = std::make_unique<PortalShortcuts>(
            store_, [](const std::string&) {}, *clientBus_);
        shortcuts_->registerShortcut(std::string(readShortcutName), readShortcutDefault,
                                     [this] { ++readings_; });
    }
    ShortcutState state() const { return shortcuts_->state(readShortcutName); }

    // Must stay ahead of socket_, whose initialiser takes its path from this folder.
    TemporaryFolder folder_{"quillmark-portal"};
    std::string socket_ = (folder_.root() / "bus").string();
    ChildProcess bus_;
    std::unique_ptr<QDBusConnection> portalBus_;
    std::unique_ptr<QDBusConnection> clientBus_;
    std::unique_ptr<PortalDouble> portal_;
    MemoryUserDefaults store_;
    std::unique_ptr<PortalShortcuts> shortcuts_;
    int readings_ = 0;
};

// Follows one session through its life: the request and its trigger, a release that reads, signals
// that must be ignored, and a changed hotkey.
TEST_F(PortalShortcutsTest, TheSessionCarriesTheShortcutAndItsReleaseReads) {
    servePortal();
    start();
    // No events have been processed since start(), so this is the state before any answer can have
    // arrived.
    EXPECT_EQ(state(), ShortcutState::active) << "until the portal says otherwise";
    settle([&] { return !portal_->session.isEmpty(); });
    ASSERT_EQ(portal_->created.size(), 1u);
    EXPECT_EQ(portal_->created[0].sessionToken, "quillmark") << "the same on every start";
    EXPECT_EQ(portal_->created[0].shortcuts,
              (std::vector<std::pair<QString, QString>>{{"read", "LOGO+SHIFT+r"}}));
    // The wait above ends once the portal has handled the call, which may be before the client has
    // seen the Response; this gives it time to arrive.
    settle([] { return false; }, 300ms);  // the Response
    EXPECT_EQ(state(), ShortcutState::active);

    portal_->deactivate(portal_->session, QStringLiteral("read"));
    settle([&] { return readings_ > 0; });
    EXPECT_EQ(readings_, 1);
    // One signal has the right id in a foreign session and the next a foreign id in the right
    // session, so the client must check both. The fixed wait lets a wrong reading show up before
    // the count is checked.
    portal_->deactivate(portalPath + "/session/1_99/other", QStringLiteral("read"));
    portal_->deactivate(portal_->session, QStringLiteral("another-shortcut"));
    settle([] { return false; }, 300ms);
    EXPECT_EQ(readings_, 1) << "another session's keys, or another shortcut's, read nothing";

    // A new hotkey: the session made again with its trigger.
    shortcuts_->setShortcut(readShortcutName, Shortcut{14, controlModifier | optionModifier});
    // Key code 14 with control and option must give the trigger CTRL+ALT+e. The first session has
    // to be closed as well, so that the old combination does not go on reading.
    settle([&] { return portal_->created.size() > 1; });
    ASSERT_EQ(portal_->created.size(), 2u);
    EXPECT_EQ(portal_->created[1].shortcuts,
              (std::vector<std::pair<QString, QString>>{{"read", "CTRL+ALT+e"}}));
    EXPECT_EQ(portal_->closed.size(), 1u);
    EXPECT_EQ(state(), ShortcutState::active);
}

// Covers two failures that must end in the same state: a Response with a nonzero code, and a
// service name that nobody owns.
TEST_F(PortalShortcutsTest, APortalThatRefusesOrIsMissingLeavesItUnavailable) {
    portal_->responseCode = 2;  // the person cancelled, or the desktop refused
    servePortal();
    start();
    settle([&] { return state() == ShortcutState::unavailable; });
    EXPECT_EQ(state(), ShortcutState::unavailable);
    EXPECT_NE(shortcuts_->advice(readShortcutName).text.find("quillmark --trigger"),
              std::string::npos);
    // The settling above also ran events after the refusal, so a client that simply tried again
    // would have had the chance to show a second request.
    EXPECT_EQ(portal_->created.size(), 1u) << "not asked again and again";
    shortcuts_.reset();

    // The object stays registered, but without the name a call addressed to the service finds no
    // recipient.
    portalBus_->unregisterService(portalService);
    start();
    settle([&] { return state() == ShortcutState::unavailable; });
    EXPECT_EQ(state(), ShortcutState::unavailable);
}

}  // namespace
}  // namespace quillmark
