#include "platform/qt/AtspiSelection.hpp"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QString>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString hypertextInterface = QStringLiteral("org.a11y.atspi.Hypertext");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// The AtspiStateType bits of GetState's 'au' that the walk reads.
constexpr int stateActive = 1;
constexpr int stateDefunct = 6;
constexpr int stateFocused = 12;
constexpr int stateShowing = 25;
constexpr int stateManagesDescendants = 31;

// Bounds on the walk, so that a huge tree ends it rather than the deadline.
constexpr std::size_t maxApplications = 100;
constexpr std::size_t maxObjects = 3000;  ///< whose state is asked, all levels together
constexpr int maxDepth = 40;
constexpr int maxSelections = 32;

/// The character that stands for an embedded object (a child) in hypertext.
const QChar objectReplacement(0xFFFC);

/// An accessible object: the bus name of its application and its path there.
struct Object {
    QString service;
    QString path;
};

using Deadline = AtspiSelection::Deadline;

/// A private connection that lives as long as this does.
class PrivateConnection {
  public:
    explicit PrivateConnection(QDBusConnection connection) : connection_(std::move(connection)) {}
    PrivateConnection(const PrivateConnection&) = delete;
    PrivateConnection& operator=(const PrivateConnection&) = delete;
    ~PrivateConnection() { QDBusConnection::disconnectFromBus(connection_.name()); }

    const QDBusConnection& get() const { return connection_; }

    /// A name no other connection of the process has: a known name would give that one.
    static QString uniqueName() {
        static std::atomic<unsigned> count{0};
        return QStringLiteral("quillmark-atspi-%1").arg(++count);
    }

  private:
    QDBusConnection connection_;
};

QDBusMessage request(const Object& object, const QString& interface, const QString& method,
                     const QVariantList& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    // Nothing on these buses is worth starting: an application not running has no focus.
    message.setAutoStartService(false);
    return message;
}

/// Sends every request at once and waits for all the replies, each call bounded by the
/// deadline, so that the round trips overlap. A call that fails or has not been answered by
/// the deadline gives a message that is no reply.
std::vector<QDBusMessage> callAll(const QDBusConnection& bus,
                                  const std::vector<QDBusMessage>& requests, Deadline deadline) {
    std::vector<QDBusPendingCall> pending;
    pending.reserve(requests.size());
    for (const auto& message : requests) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pending.push_back(bus.asyncCall(message, static_cast<int>(left.count())));
    }
    std::vector<QDBusMessage> replies(requests.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        pending[i].waitForFinished();  // ends by the call's timeout at the latest
        replies[i] = pending[i].reply();
    }
    return replies;
}

/// The reply's one argument when it is a reply of that signature.
std::optional<QVariant> answer(const QDBusMessage& reply, const char* signature) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != signature) {
        return std::nullopt;
    }
    return reply.arguments().front();
}

/// The objects of an 'a(so)' reply, at most `limit` of them.
std::vector<Object> objects(const QDBusMessage& reply, std::size_t limit) {
    std::vector<Object> found;
    const auto list = answer(reply, "a(so)");
    if (!list) {
        return found;
    }
    const auto argument = list->value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd() && found.size() < limit) {
        Object object;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> object.service >> path;
        argument.endStructure();
        object.path = path.path();
        found.push_back(std::move(object));
    }
    argument.endArray();
    return found;
}

/// The bits of an 'au' state set; none when the object does not answer.
std::uint64_t states(const QDBusMessage& reply) {
    const auto set = answer(reply, "au");
    if (!set) {
        return 0;
    }
    const auto argument = set->value<QDBusArgument>();
    std::uint64_t bits = 0;
    argument.beginArray();
    for (int word = 0; !argument.atEnd(); ++word) {
        uint value = 0;
        argument >> value;
        if (word < 2) {
            bits |= static_cast<std::uint64_t>(value) << (32 * word);
        }
    }
    argument.endArray();
    return bits;
}

bool has(std::uint64_t bits, int state) {
    return (bits >> state & 1U) != 0;
}

/// The children of all `parents`, in order, at most `limit` of them.
std::vector<Object> childrenOf(const QDBusConnection& bus, const std::vector<Object>& parents,
                               std::size_t limit, Deadline deadline) {
    std::vector<QDBusMessage> requests;
    requests.reserve(parents.size());
    for (const auto& parent : parents) {
        requests.push_back(request(parent, accessibleInterface, QStringLiteral("GetChildren")));
    }
    std::vector<Object> children;
    for (const auto& reply : callAll(bus, requests, deadline)) {
        for (auto& child : objects(reply, limit - children.size())) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

std::vector<std::uint64_t> statesOf(const QDBusConnection& bus, const std::vector<Object>& objects,
                                    Deadline deadline) {
    std::vector<QDBusMessage> requests;
    requests.reserve(objects.size());
    for (const auto& object : objects) {
        requests.push_back(request(object, accessibleInterface, QStringLiteral("GetState")));
    }
    std::vector<std::uint64_t> bits;
    bits.reserve(objects.size());
    for (const auto& reply : callAll(bus, requests, deadline)) {
        bits.push_back(states(reply));
    }
    return bits;
}

const Object busDaemon{QStringLiteral("org.freedesktop.DBus"),
                       QStringLiteral("/org/freedesktop/DBus")};

/// The request for the process on the other end of `service`'s bus connection.
QDBusMessage processRequest(const QString& service) {
    return request(busDaemon, busDaemon.service, QStringLiteral("GetConnectionUnixProcessID"),
                   {service});
}

/// The applications but this process: the caller blocks its thread until the answers come,
/// so its own application, should it be on the bus, could only answer at the deadline.
std::vector<Object> otherApplications(const QDBusConnection& bus, std::vector<Object> applications,
                                      Deadline deadline) {
    std::vector<QDBusMessage> requests;
    requests.reserve(applications.size());
    for (const auto& application : applications) {
        requests.push_back(processRequest(application.service));
    }
    const auto replies = callAll(bus, requests, deadline);
    const auto self = static_cast<uint>(QCoreApplication::applicationPid());
    std::vector<Object> others;
    for (std::size_t i = 0; i < applications.size(); ++i) {
        const auto process = answer(replies[i], "u");
        if (!process || process->toUInt() != self) {
            others.push_back(std::move(applications[i]));
        }
    }
    return others;
}

/// The focused object of an active window: the desktop's applications, their windows, and
/// from the active ones down level by level through the showing objects. Objects that manage
/// their descendants (tables, long lists) make their children on demand, and are not entered.
std::optional<Object> focusedObject(const QDBusConnection& bus, Deadline deadline) {
    const Object desktop{QStringLiteral("org.a11y.atspi.Registry"), rootPath};
    const auto applications =
        otherApplications(bus, childrenOf(bus, {desktop}, maxApplications, deadline), deadline);
    auto level = childrenOf(bus, applications, maxObjects, deadline);
    auto levelStates = statesOf(bus, level, deadline);
    std::size_t asked = level.size();
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (!has(levelStates[i], stateActive)) {
            levelStates[i] = 0;  // an inactive window is not entered
        }
    }
    for (int depth = 0; depth < maxDepth; ++depth) {
        std::vector<Object> parents;
        for (std::size_t i = 0; i < level.size(); ++i) {
            const std::uint64_t bits = levelStates[i];
            if (!has(bits, stateShowing) || has(bits, stateDefunct)) {
                continue;
            }
            if (has(bits, stateFocused)) {
                return level[i];
            }
            if (!has(bits, stateManagesDescendants)) {
                parents.push_back(level[i]);
            }
        }
        if (parents.empty() || asked >= maxObjects) {
            break;
        }
        level = childrenOf(bus, parents, maxObjects - asked, deadline);
        levelStates = statesOf(bus, level, deadline);
        asked += level.size();
    }
    return std::nullopt;
}

/// Whether a Hypertext GetNLinks reply says the object has no embedded objects: none counted, or
/// no such interface.
bool withoutEmbeddedObjects(const QDBusMessage& linksReply) {
    if (const auto links = answer(linksReply, "i")) {
        return links->toInt() <= 0;
    }
    return linksReply.type() == QDBusMessage::ErrorMessage &&
           (linksReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
            linksReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface"));
}

/// The object's selected text, or "" when it has none; nothing when it has no text interface,
/// does not answer, or embedded objects are involved: a web document keeps its text in its
/// paragraphs, and does not always report a selection in them (a browser's select-all), so
/// only an object without them is sure to have nothing selected. `countReply` and
/// `linksReply` answer GetNSelections and Hypertext's GetNLinks.
std::optional<std::string> selectedText(const QDBusConnection& bus, const Object& object,
                                        const QDBusMessage& countReply,
                                        const QDBusMessage& linksReply, Deadline deadline) {
    const auto count = answer(countReply, "i");
    if (!count) {
        return std::nullopt;
    }
    std::vector<QDBusMessage> requests;
    for (int i = 0; i < std::min(count->toInt(), maxSelections); ++i) {
        requests.push_back(request(object, textInterface, QStringLiteral("GetSelection"), {i}));
    }
    std::vector<std::pair<int, int>> ranges;
    for (const auto& reply : callAll(bus, requests, deadline)) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "ii") {
            return std::nullopt;
        }
        const int start = reply.arguments().at(0).toInt();
        const int end = reply.arguments().at(1).toInt();
        if (start != end) {
            ranges.emplace_back(std::min(start, end), std::max(start, end));
        }
    }
    // In document order, overlapping ones as one.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    if (merged.empty()) {
        return withoutEmbeddedObjects(linksReply) ? std::optional<std::string>("") : std::nullopt;
    }
    requests.clear();
    for (const auto& [start, end] : merged) {
        requests.push_back(request(object, textInterface, QStringLiteral("GetText"), {start, end}));
    }
    QStringList texts;
    for (const auto& reply : callAll(bus, requests, deadline)) {
        const auto text = answer(reply, "s");
        if (!text) {
            return std::nullopt;
        }
        texts.push_back(text->toString());
    }
    const QString joined = texts.join(QLatin1Char('\n'));
    if (joined.contains(objectReplacement)) {
        return std::nullopt;
    }
    return joined.toStdString();
}

/// Where the accessibility bus is, from its launcher on the session bus.
std::optional<QString> accessibilityBusAddress(Deadline deadline) {
    const PrivateConnection session(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                  PrivateConnection::uniqueName()));
    if (!session.get().isConnected()) {
        return std::nullopt;
    }
    const Object launcher{QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")};
    const auto replies =
        callAll(session.get(), {request(launcher, launcher.service, QStringLiteral("GetAddress"))},
                deadline);
    const auto address = answer(replies.front(), "s");
    if (!address || address->toString().isEmpty()) {
        return std::nullopt;
    }
    return address->toString();
}

}  // namespace

std::optional<FocusedSelection> AtspiSelection::read(Deadline deadline) {
    const auto address = accessibilityBusAddress(deadline);
    if (!address) {
        return std::nullopt;
    }
    const PrivateConnection bus(
        QDBusConnection::connectToBus(*address, PrivateConnection::uniqueName()));
    if (!bus.get().isConnected()) {
        return std::nullopt;
    }
    const auto focused = focusedObject(bus.get(), deadline);
    if (!focused) {
        return std::nullopt;
    }
    // Asked alongside: whether the object has embedded objects, and the bus daemon's word on
    // the application's process.
    const auto replies =
        callAll(bus.get(),
                {request(*focused, textInterface, QStringLiteral("GetNSelections")),
                 request(*focused, hypertextInterface, QStringLiteral("GetNLinks")),
                 processRequest(focused->service)},
                deadline);
    auto text = selectedText(bus.get(), *focused, replies[0], replies[1], deadline);
    if (!text) {
        return std::nullopt;
    }
    const auto process = answer(replies[2], "u");
    return FocusedSelection{std::move(*text),
                            process ? static_cast<std::int32_t>(process->toUInt()) : 0};
}

}  // namespace quillmark
