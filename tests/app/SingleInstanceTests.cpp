// One Quillmark per session: the lock, the private socket, and a later start's request.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/SingleInstance.hpp"

#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

/// Runs `work` on another thread while this thread's event loop serves the socket.
template <class Work>
auto whileServing(Work work) {
    // Asking blocks its thread until an answer comes, while the holder answers from the event loop
    // of this one; on a single thread the two would wait for each other. `result` is written
    // before `done` is set and read after the join, so no lock is needed. The 20 ms cap on a pass
    // brings the loop back to `done` even when events keep arriving.
    std::atomic<bool> done = false;
    decltype(work()) result{};
    std::thread later([&] {
        result = work();
        done = true;
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    later.join();
    return result;
}

/// What a client writing `bytes` as they are reads back, up to the end of the connection.
std::string rawExchange(const std::filesystem::path& path, const std::string& bytes) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path.string() + ".socket"));
    if (!socket.waitForConnected(5000)) {
        return "no connection";
    }
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.waitForBytesWritten(5000);
    QByteArray reply;
    // The loop ends when the holder closes the connection, or after 5 seconds of silence; anything
    // still buffered is added below.
    while (socket.waitForReadyRead(5000)) {
        reply += socket.readAll();
    }
    return (reply + socket.readAll()).toStdString();
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    /// A later start's request to show the settings, served by this thread's event loop.
    bool askFromAnotherProcessesPlace() {
        return whileServing([this] {
                   return SingleInstance::ask(path_, {std::string(showSettingsVerb), {}});
               })
            .ok;
    }

    // Declared before the path built from it. That path is a stem, to which the lock and the
    // socket add their suffixes.
    TemporaryFolder folder_{"quillmark-instance"};
    std::filesystem::path path_ = folder_.root() / "quillmark-test";
};

// The second claim is made while the first object is alive in the same process, so a lock that
// merely tells processes apart would fail here.
TEST_F(SingleInstanceTest, OneHolderAtATime) {
    auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingleInstance::claim(path_), nullptr);
    first.reset();
    EXPECT_NE(SingleInstance::claim(path_), nullptr) << "the lock ends with its holder";
}

TEST_F(SingleInstanceTest, ALaterStartAsksTheHolderForItsSettings) {
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    int shown = 0;
    // The handler runs on this test's thread, inside processEvents, so a plain int is enough. The
    // second request shows that the listener goes on serving after its first answer.
    ASSERT_TRUE(first->listen([&shown](const InstanceRequest& request) {
        shown += request.verb == showSettingsVerb ? 1 : 0;
        return InstanceReply::done();
    }));
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 2);
}

TEST_F(SingleInstanceTest, TheSocketAndTheLockArePrivateToTheUser) {
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->listen([](const InstanceRequest&) { return InstanceReply::done(); }));
    for (const char* suffix : {".socket", ".lock"}) {
        struct stat status {};
        ASSERT_EQ(::stat((path_.string() + suffix).c_str(), &status), 0) << suffix;
        // Keeps the bits of group and others and expects none: mode 0600 gives 0, while 0640 would
        // give 040 and fail.
        EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u) << suffix;
    }
}

TEST_F(SingleInstanceTest, ASocketLeftByAnEndedHolderIsReplaced) {
    // A plain file stands where the socket will go; the temporary stream closes it within the
    // statement, before the claim. listen() has to replace it, for a Unix socket can't be bound to
    // a path that exists.
    std::ofstream(path_.string() + ".socket") << "left behind";
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    int shown = 0;
    ASSERT_TRUE(first->listen([&shown](const InstanceRequest&) {
        ++shown;
        return InstanceReply::done();
    }));
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, EveryLineGetsOneAnswerAndOnlyRequestsReachTheHolder) {
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    std::vector<InstanceRequest> received;
    ASSERT_TRUE(first->listen([&received](const InstanceRequest& request) {
        received.push_back(request);
        return request.verb == "fail" ? InstanceReply::failed("as asked") : InstanceReply::done();
    }));
    // A request is a lower-case verb, optionally followed by a space and an argument that keeps
    // its own spaces. A space with nothing after it is refused, and so is a line ten bytes past
    // the bound; the handler must see neither.
    const struct {
        const char* name;
        std::string sent;
        std::string reply;
        std::optional<InstanceRequest> received;
    } cases[] = {
        {"a verb", "read-selection\n", "ok\n", InstanceRequest{"read-selection", ""}},
        {"an argument with spaces", "read-file /home/me/My notes.txt\n", "ok\n",
         InstanceRequest{"read-file", "/home/me/My notes.txt"}},
        {"the holder's error", "fail\n", "error as asked\n", InstanceRequest{"fail", ""}},
        {"an empty line", "\n", "error not a request\n", std::nullopt},
        {"capitals", "Show-Settings\n", "error not a request\n", std::nullopt},
        {"a space and nothing", "show-settings \n", "error not a request\n", std::nullopt},
        {"a line past the bound", std::string(maxRequestBytes + 10, 'a') + "\n",
         "error the request is too long\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // The reply is read to the end of the connection, so a second answer to the same line
        // would break the comparison.
        EXPECT_EQ(whileServing([&] { return rawExchange(path_, c.sent); }), c.reply);
        if (c.received) {
            ASSERT_EQ(received.size(), 1u);
            EXPECT_EQ(received[0], *c.received);
        } else {
            EXPECT_TRUE(received.empty());
        }
    }
}

TEST_F(SingleInstanceTest, AskingSaysWhyNothingWasDone) {
    // Nothing listens yet, so this call can run on the test's own thread; the next one needs
    // whileServing because its server lives on this thread.
    EXPECT_EQ(SingleInstance::ask(path_, {std::string(readSelectionVerb), {}}),
              InstanceReply::failed("no Quillmark answers in this session"));

    // An older Quillmark closes the connection on a request it does not know.
    QLocalServer older;
    ASSERT_TRUE(older.listen(QString::fromStdString(path_.string() + ".socket")));
    QObject::connect(&older, &QLocalServer::newConnection, &older, [&older] {
        QLocalSocket* socket = older.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->disconnectFromServer();
        });
    });
    EXPECT_EQ(whileServing([this] {
                  return SingleInstance::ask(path_, {std::string(readSelectionVerb), {}});
              }),
              InstanceReply::failed(std::string(notUnderstoodError)));
}

TEST_F(SingleInstanceTest, TheSessionPathIsInTheRuntimeFolderNamedAfterTheDisplay) {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // An empty variable counts as absent. A Wayland display wins over DISPLAY, and the X display
    // loses its colon: :7.0 becomes quillmark-7.0.
    const struct {
        const char* display;
        const char* wayland;
        const char* name;
    } cases[] = {
        {":7.0", "", "quillmark-7.0"},
        {":0", "wayland-1", "quillmark-wayland-1"},  // XWayland's :0 may serve several sessions
        {"", "wayland-kwin", "quillmark-wayland-kwin"},
        {"", "", "quillmark-none"},
    };
    for (const auto& c : cases) {
        qputenv("DISPLAY", c.display);
        qputenv("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(SingleInstance::sessionPath().filename(), c.name) << c.display << c.wayland;
    }
    // Later tests share this process's environment; the checks above are expectations, so a failed
    // one still gets here.
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);
}

}  // namespace
}  // namespace quillmark
