/*
 * Settles which process of a display is the first, and carries one request line and one reply line
 * between later processes and that one. claim locks a file beside the socket, and only the object
 * it returns can listen; ask needs no object, just the same path. ask blocks its caller until a
 * reply or the time limit, while listen returns at once and leaves the answering to the event
 * loop. A newline ends a message, and a connection serves one exchange.
 */
#include "app/SingleInstance.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace quillmark {
namespace {

using namespace std::chrono_literals;

/// How long a later start waits for the first one to listen and to answer.
constexpr auto answerBound = 5s;
constexpr int retryMs = 100;

// Appends to the whole path instead of replacing an extension, since a display tag may hold a dot:
// quillmark-0.1 becomes quillmark-0.1.lock, not quillmark-0.lock.
std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    return std::filesystem::path(path.string() + suffix);
}

/// The display's name as a file name: ":0" becomes "0", "wayland-0" stays.
std::string displayTag() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') {
        display = std::getenv("DISPLAY");
    }
    std::string tag;
    // Slashes become underscores, so that the tag stays a single file name: /tmp/wayland-1 gives
    // _tmp_wayland-1, and host:10.0 gives host10.0.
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
    // The lock belongs to the open file, not to its name: the kernel drops it when the process
    // ends, so a leftover file blocks nobody. O_CLOEXEC keeps programs started from here from
    // inheriting the descriptor and holding the lock on.
    UniqueFd lock(::open(withSuffix(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // LOCK_NB makes a held lock fail at once instead of waiting; a file that cannot be opened
    // gives null too.
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        return nullptr;
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(path, std::move(lock)));
}

SingleInstance::SingleInstance(std::filesystem::path path, UniqueFd lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}

InstanceReply SingleInstance::ask(const std::filesystem::path& path,
                                  const InstanceRequest& request) {
    const std::optional<std::string> line = encodeRequest(request);
    if (!line) {
        return InstanceReply::failed("the request cannot be sent on one line");
    }
    const QString socketPath = QString::fromStdString(withSuffix(path, ".socket").string());
    const auto deadline = std::chrono::steady_clock::now() + answerBound;
    // One deadline covers connecting, writing and reading. The rest is clamped at zero because Qt
    // takes a negative timeout as waiting without end.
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
        // A refused connection fails before the deadline, so the loop tries again, about fifty
        // times in 5 s at 100 ms each.
        if (msLeft() == 0) {
            return InstanceReply::failed("no Quillmark answers in this session");
        }
        QThread::msleep(retryMs);  // the first Quillmark holds the lock but does not listen yet
    }
    socket.write(line->data(), static_cast<qint64>(line->size()));
    if (!socket.waitForBytesWritten(msLeft())) {
        return InstanceReply::failed("the running Quillmark does not take the request");
    }
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(msLeft())) {
        reply += socket.readAll();
    }
    // Still connected without a newline means that the time ran out; after a disconnect,
    // decodeReply gets an empty string instead.
    if (!reply.contains('\n') && socket.state() == QLocalSocket::ConnectedState) {
        return InstanceReply::failed("the running Quillmark does not answer");
    }
    return decodeReply(reply.left(reply.indexOf('\n')).toStdString());
}

bool SingleInstance::listen(Answer onRequest) {
    answer_ = std::move(onRequest);
    const QString socketPath = QString::fromStdString(withSuffix(path_, ".socket").string());
    // Only the lock's holder gets here, since claim alone makes instances, so the socket file
    // removed is not that of another holder.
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
    InstanceReply reply;
    if (socket.canReadLine()) {
        // One byte more than the limit leaves room for the newline of a request of exactly
        // maxRequestBytes.
        const QByteArray line = socket.readLine(static_cast<qint64>(maxRequestBytes) + 1);
        const std::optional<InstanceRequest> request =
            line.endsWith('\n') ? decodeRequest(line.chopped(1).toStdString()) : std::nullopt;
        if (request) {
            reply = answer_(*request);
        } else {
            reply = InstanceReply::failed(line.endsWith('\n') ? "not a request"
                                                              : "the request is too long");
        }
    } else if (socket.bytesAvailable() >= static_cast<qint64>(maxRequestBytes)) {
        reply = InstanceReply::failed("the request is too long");
    } else {
        // Nothing has been read, so the bytes stay buffered in the socket and the next readyRead
        // looks at them again.
        return;  // the rest of the line is still on its way
    }
    const std::string text = encodeReply(reply);
    socket.write(text.data(), static_cast<qint64>(text.size()));
    // Closes only once the pending reply is written; disconnected then deletes the socket.
    socket.disconnectFromServer();
}

}  // namespace quillmark
