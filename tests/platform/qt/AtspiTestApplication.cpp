// An application on the accessibility bus with one active window and one focused element in
// it, for the cases no real program shows on demand. Prints "embedded" once the registry lists
// it.
//   text TEXT [START:END ...]   the element has TEXT with these selections (ends may be swapped),
//                               and a link for each U+FFFC in TEXT
//   inactive TEXT START:END     the same in a window that is not the active one
//   button                      the element has no text interface
//   silent                      the application never answers

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

const QString accessiblePrefix = QStringLiteral("/org/a11y/atspi/accessible");
const QString rootPath = accessiblePrefix + QStringLiteral("/root");
const QString windowPath = accessiblePrefix + QStringLiteral("/window");
const QString elementPath = accessiblePrefix + QStringLiteral("/element");

// A bus name and object path, sent as one D-Bus structure. Both operators must handle the fields
// in the same order, since that order is the wire format.
struct Reference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Reference& reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Reference& reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

}  // namespace

// Lets a QVariant carry a Reference. The macro has to be expanded at global scope, so the unnamed
// namespace closes before it and opens again after.
Q_DECLARE_METATYPE(Reference)

namespace {

/// AtspiStateType bits, as GetState's two words.
QList<uint> states(std::initializer_list<int> bits) {
    // Bits 0 to 31 go in the first word and 32 to 63 in the second. For example, {12, 25} gives
    // 4096 + 33554432 = 33558528 and 0.
    QList<uint> words{0, 0};
    for (const int bit : bits) {
        words[bit / 32] |= 1U << (bit % 32);
    }
    return words;
}

// Answers for the whole tree, root to window to element, from one handler that tells the objects
// apart by the message's path. Its kind, text and selections stay as constructed, so repeated
// calls get the same answers.
class Application final : public QDBusVirtualObject {
  public:
    enum class Kind { text, inactive, button, silent };

    Application(Kind kind, QString text, std::vector<std::pair<int, int>> selections)
        : kind_(kind), text_(std::move(text)), selections_(std::move(selections)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning true tells Qt the call is handled, so Qt sends no error reply either and the
        // caller waits until its own timeout.
        if (kind_ == Kind::silent) {
            return true;  // taken, and never answered
        }
        // The connection's unique name, so that each child reference leads back to this process.
        const QString self = connection.baseService();
        const QString member = message.member();
        const QString path = message.path();
        QDBusMessage reply;
        // The element, like an unknown path, gets an empty list, which ends a walk down the tree.
        if (member == QLatin1String("GetChildren")) {
            QList<Reference> children;
            if (path == rootPath) {
                children.push_back({self, QDBusObjectPath(windowPath)});
            } else if (path == windowPath) {
                children.push_back({self, QDBusObjectPath(elementPath)});
            }
            reply = message.createReply(QVariant::fromValue(children));
        } else if (member == QLatin1String("GetState")) {
            // ACTIVE 1, FOCUSED 12, SHOWING 25
            const QList<uint> bits =
                path == windowPath    ? (kind_ == Kind::inactive ? states({25}) : states({1, 25}))
                : path == elementPath ? states({12, 25})
                                      : states({});
            // In the inactive case the window loses ACTIVE but the element keeps FOCUSED, so a
            // reader has to check the window to tell the two apart.
            reply = message.createReply(QVariant::fromValue(bits));
        } else if (message.interface() == QLatin1String("org.a11y.atspi.Text") &&
                   kind_ != Kind::button && path == elementPath) {
            reply = textReply(message);
        } else if (message.interface() == QLatin1String("org.a11y.atspi.Hypertext") &&
                   member == QLatin1String("GetNLinks") && kind_ != Kind::button &&
                   path == elementPath) {
            reply = message.createReply(static_cast<int>(text_.count(QChar(0xFFFC))));
        } else {
            // Text and link calls on a button end here too, so it looks like an object without
            // those interfaces.
            reply = message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
        }
        connection.send(reply);
        return true;
    }

  private:
    // Handles two members by name and takes any other as a request for a range of text, with the
    // start and end offsets as its arguments.
    QDBusMessage textReply(const QDBusMessage& message) const {
        const QString member = message.member();
        if (member == QLatin1String("GetNSelections")) {
            return message.createReply(static_cast<int>(selections_.size()));
        }
        if (member == QLatin1String("GetSelection")) {
            // Ends go out as they were given: "10:6" is sent as 10, then 6, leaving the reader to
            // order them. The index must be below the count from GetNSelections.
            const auto& [start, end] = selections_.at(message.arguments().at(0).toUInt());
            return message.createReply(QVariantList{start, end});
        }
        const int start = message.arguments().at(0).toInt();
        const int end = message.arguments().at(1).toInt();
        // mid takes a length, not an end: 6 to 10 in "alpha beta gamma" becomes mid(6, 4), "beta".
        return message.createReply(text_.mid(start, end - start));
    }

    Kind kind_;
    QString text_;  ///< in the Basic Multilingual Plane: a character offset is an index
    std::vector<std::pair<int, int>> selections_;
};

}  // namespace

// Exits with 2 when no kind is given and 1 when a bus call fails; otherwise it serves until it is
// stopped.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // QtDBus can only marshal custom types it has registered, so this comes before any message
    // that carries them.
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
    qDBusRegisterMetaType<QList<uint>>();
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        return 2;
    }
    const QString& kindName = arguments.at(1);
    // Stays in force for any word not matched below, "silent" included.
    Application::Kind kind = Application::Kind::silent;
    if (kindName == QLatin1String("text")) {
        kind = Application::Kind::text;
    } else if (kindName == QLatin1String("inactive")) {
        kind = Application::Kind::inactive;
    } else if (kindName == QLatin1String("button")) {
        kind = Application::Kind::button;
    }
    std::vector<std::pair<int, int>> selections;
    // Selections start at index 3, after the program, kind and text. "6:10" becomes the pair 6,
    // 10; the colon is required, since both parts are read.
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QStringList ends = arguments.at(i).split(QLatin1Char(':'));
        selections.emplace_back(ends.at(0).toInt(), ends.at(1).toInt());
    }

    QDBusMessage addressCall = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // The accessibility bus is separate from the session bus, which is asked only for its address.
    const QDBusMessage address = QDBusConnection::sessionBus().call(addressCall);
    if (address.type() != QDBusMessage::ReplyMessage) {
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address.arguments().at(0).toString(),
                                                        QStringLiteral("accessibility"));
    // Lives on main's stack, which outlasts the event loop that delivers calls to it. value(2)
    // yields an empty string when no text was given, as for a button.
    Application served(kind, arguments.value(2), std::move(selections));
    // SubPath routes calls for every path below the prefix to this one object. Registering before
    // Embed means the tree is in place by the time the registry learns of it.
    bus.registerVirtualObject(accessiblePrefix, &served, QDBusConnection::SubPath);

    QDBusMessage embed = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), rootPath,
        QStringLiteral("org.a11y.atspi.Socket"), QStringLiteral("Embed"));
    embed << QVariant::fromValue(Reference{bus.baseService(), QDBusObjectPath(rootPath)});
    if (bus.call(embed).type() != QDBusMessage::ReplyMessage) {
        return 1;
    }
    std::puts("embedded");
    // Output to a file is buffered, and the process goes on running, so without the flush a test
    // polling the log would not see the word.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
