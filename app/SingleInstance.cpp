#include "app/SingleInstance.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr char request[] = "show-settings\n";
constexpr char confirmation[] = "ok\n";
/// How long a later start waits for the first one to listen and to answer.
constexpr auto answerBound = 5s;
constexpr int retryMs = 100;

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    return std::filesystem::path(path.string() + suffix);
}

/// The display's name as a file name: ":0" becomes "0", "wayland-0" stays.
std::string displayTag() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        display = std::getenv("WAYLAND_DISPLAY");
    }
    std::string tag;
    for (const char* c = display != nullptr ? display : ""; *c != '\0'; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                           (*c >= '0' && *c <= '9') || *c == '-' || *c == '.';
        if (*c != ':') {
            tag.push_back(plain ? *c : '_');
        }
    }
    return tag.empty() ? "none" : tag;
}

}  // namespace

std::filesystem::path SingleInstance::sessionPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return std::filesystem::path(runtime.toStdString()) / ("quillmark-" + displayTag());
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::filesystem::path& path) {
    UniqueFd lock(::open(withSuffix(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        return nullptr;
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(path, std::move(lock)));
}

SingleInstance::SingleInstance(std::filesystem::path path, UniqueFd lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}

bool SingleInstance::askToShowSettings(const std::filesystem::path& path) {
    const QString socketPath = QString::fromStdString(withSuffix(path, ".socket").string());
    const auto deadline = std::chrono::steady_clock::now() + answerBound;
    const auto msLeft = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    };
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(msLeft())) {
            break;
        }
        if (msLeft() == 0) {
            return false;
        }
        QThread::msleep(retryMs);  // the first Quillmark holds the lock but does not listen yet
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(msLeft())) {
        return false;
    }
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(msLeft())) {
        reply += socket.readAll();
    }
    return reply == confirmation;
}

bool SingleInstance::listen(std::function<void()> onShowSettings) {
    onShowSettings_ = std::move(onShowSettings);
    const QString socketPath = QString::fromStdString(withSuffix(path_, ".socket").string());
    QLocalServer::removeServer(socketPath);  // left by a Quillmark that ended without cleaning up
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [this, socket] { answer(*socket); });
        }
    });
    return server_.listen(socketPath);
}

void SingleInstance::answer(QLocalSocket& socket) {
    if (!socket.canReadLine()) {
        return;
    }
    if (socket.readLine() == request) {
        onShowSettings_();
        socket.write(confirmation);
    }
    socket.disconnectFromServer();
}

}  // namespace quillmark
