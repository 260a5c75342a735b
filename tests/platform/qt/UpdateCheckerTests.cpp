// The update checker against a feed served on loopback, signed with key pairs made here.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sodium.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/qt/BuildUpdateFeed.hpp"
#include "platform/qt/QtUpdateChecker.hpp"

namespace quillmark {

/// Stands in for the browser: records the addresses it is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
  public slots:
    // SetUp registers this slot with QDesktopServices by the string "open", so it is looked up by
    // name at run time. It has to stay a slot with this name and one QUrl argument; the compiler
    // would not notice a rename.
    void open(const QUrl& url) { urls.push_back(url); }

  public:
    std::vector<QUrl> urls;
};

namespace {

using Kind = UpdateCheckResult::Kind;

/// An HTTP server on 127.0.0.1 that answers each path with a fixed response and records the
/// paths asked for.
class FeedServer {
  public:
    // Port 0 lets the system pick a free port, which `url` reads back, so test programs running
    // side by side do not fight over one number.
    FeedServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    // A second call for the same path replaces the first response, which lets a table of cases
    // reuse "/feed" with a new answer each time round.
    void answer(const QByteArray& path, QByteArray response) {
        responses_[path] = std::move(response);
    }
    // In order of arrival, with redirect targets and unknown paths included. A path is recorded
    // once its request head is complete, before the answer is sent or held back, so a count here
    // does not mean that the client has its answer.
    const std::vector<QByteArray>& requestedPaths() const { return requestedPaths_; }
    /// Holds back the answers to the requests that come from now on, until `releaseAnswers`.
    void holdAnswers() { holding_ = true; }
    // The flag is cleared and the list emptied before the first answer goes out, so requests
    // arriving afterwards are answered directly. A client that hung up while waiting has had its
    // socket deleted, which leaves a null QPointer to skip.
    void releaseAnswers() {
        holding_ = false;
        for (const auto& [socket, path] : std::exchange(held_, {})) {
            if (socket) {
                respond(*socket, path);
            }
        }
    }

    /// Answers `path` with a response that never ends: its first `sentAtOnce` bytes at once,
    /// then one byte every `trickleInterval` until the client hangs up.
    void trickle(const QByteArray& path, qsizetype sentAtOnce) { trickled_[path] = sentAtOnce; }

    /// The head of a trickled response: its body runs until the connection closes.
    static inline const QByteArray endlessHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // Far shorter than the 300 ms deadline used below, so a client that merely timed the silence
    // between bytes would start afresh with every byte and never give up.
    static constexpr std::chrono::milliseconds trickleInterval{20};

    static QByteArray ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // `location` goes out unchanged, so it can be a path on this server, such as "/moved", or a
    // full address elsewhere.
    static QByteArray redirect(const QByteArray& location) {
        return "HTTP/1.1 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

  private:
    // One newConnection signal may stand for several waiting connections, hence the loop. A socket
    // deletes itself once disconnected, and as the context object of its own readyRead connection
    // it takes the lambda's captured pointer out of use at the same time.
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { read(*socket); });
        }
    }

    // A request can arrive in several pieces, so they are gathered per socket until the blank line
    // that ends the head. Nothing after the head is looked at, which is enough for GET requests.
    void read(QTcpSocket& socket) {
        QByteArray& request = pending_[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        // The second word of the request line: "GET /feed HTTP/1.1" gives "/feed". It is copied
        // out before the erase below, which destroys the buffer that `request` refers to.
        const QByteArray path = request.split(' ').value(1);
        // Without this, a later socket allocated at the same address would start with an old
        // request in its buffer.
        pending_.erase(&socket);
        requestedPaths_.push_back(path);
        if (holding_) {
            held_.emplace_back(&socket, path);
        } else {
            respond(socket, path);
        }
    }

    // A trickled path wins over a fixed response for the same path, and a path with neither gets a
    // 404. Closing with disconnectFromHost lets the bytes already written go out first.
    void respond(QTcpSocket& socket, const QByteArray& path) {
        if (const auto trickled = trickled_.find(path); trickled != trickled_.end()) {
            startTrickle(socket, trickled->second);
            return;
        }
        const auto found = responses_.find(path);
        socket.write(
            found != responses_.end()
                ? found->second
                : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket.disconnectFromHost();
    }

    // `next` is the position in the head of the byte to send on the coming tick; past the end of
    // the head, each tick sends an "x" of body. With `sentAtOnce` 0 nothing goes out until the
    // first tick sends "H"; with the full head size the first tick already sends body.
    static void startTrickle(QTcpSocket& socket, qsizetype sentAtOnce) {
        socket.write(endlessHead.left(sentAtOnce));
        // A child of the socket, so the timer stops and is freed when the socket is deleted after
        // the client hangs up. The lambda's reference to the socket relies on that.
        auto* timer = new QTimer(&socket);
        QObject::connect(timer, &QTimer::timeout, &socket, [&socket, next = sentAtOnce]() mutable {
            socket.write(next < endlessHead.size() ? endlessHead.mid(next, 1) : QByteArray("x"));
            ++next;
        });
        timer->start(trickleInterval);
    }

    QTcpServer server_;
    std::map<QByteArray, QByteArray> responses_;
    // By path, how many bytes of `endlessHead` go out at once.
    std::map<QByteArray, qsizetype> trickled_;
    // Request heads still arriving; an entry goes once its head is complete.
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<QByteArray> requestedPaths_;
    bool holding_ = false;
    // Answered in order of arrival. QPointer rather than a plain pointer, because a socket may be
    // deleted while its answer is held.
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held_;
};

/// An Ed25519 key pair made for one test.
struct KeyPair {
    // Both buffers get their full size up front, because libsodium writes through the raw pointers
    // and cannot grow them.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    KeyPair() {
        // sodium_init gives 0 the first time, 1 when the library is already set up and -1 on
        // failure. Tests make several key pairs in one process, so 1 has to pass too.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    // Signs exactly the bytes of `body`, so a later change to even one of them breaks the
    // signature. The length output is null because the size is fixed at crypto_sign_BYTES.
    QByteArray signature(const QByteArray& body) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(body.constData()),
                             static_cast<unsigned long long>(body.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }

    /// A feed: the signature line, then the body.
    QByteArray signedFeed(const QByteArray& body) const {
        // The 64 signature bytes become 88 base64 characters. A line break is not among them, so
        // the first '\n' in the feed marks the start of the body.
        return signature(body).toBase64() + '\n' + body;
    }
};

// The body is a raw string, so the \n in the notes stays a backslash and an n. JSON turns it into
// a line break on parsing, and the body itself remains a single line. The arguments are inserted
// without escaping, so they must not contain quotes or backslashes.
QByteArray releaseBody(const QByteArray& version,
                       const QByteArray& downloadUrl = "https://quillmark.example/download") {
    return R"({"version": ")" + version + R"(", "notes": "Faster start.\nFewer bugs.", )" +
           R"("downloadUrl": ")" + downloadUrl + "\"}";
}

/// Counts the requests made through it: each one passes here as it is made.
class CountingNetwork final : public QNetworkAccessManager {
  public:
    // Keeps a reference, so the counter must outlive this object. The fixture's counter does, as
    // the checkers that own these managers are locals of the tests.
    explicit CountingNetwork(int& requests) : requests_(requests) {
        setProxy(QNetworkProxy::NoProxy);  // the test server is on loopback, whatever the proxy
    }

  protected:
    // Counts fetches that are started, not hops: a redirect Qt follows within a reply does not
    // come through here again. The redirect test therefore sees three paths served but counts two
    // requests.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        ++requests_;
        return QNetworkAccessManager::createRequest(operation, request, data);
    }

  private:
    int& requests_;
};

// isVisibleTo asks whether a label would show if the window did. Hidden labels are left out, yet
// the text can still be read when the window itself is closed.
QStringList labelTexts(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window)) {
            texts << label->text();
        }
    }
    return texts;
}

/// What the window says: its visible labels in order.
std::string shownText(const QWidget& window) {
    return labelTexts(window).join(QLatin1Char(' ')).toStdString();
}

// The whole text as `shownText` gives it, so it spans the headline label and the advice after it,
// joined by a space.
const std::string cannotReach =
    "Quillmark could not reach the update server. Check your connection and try again later.";

/// Collects the messages of the update log while it lives.
class UpdateLog {
  public:
    // Qt's message handler is a plain function and cannot carry an object, so `record` finds the
    // log through the static `current`. That allows one UpdateLog at a time: a second would take
    // over the pointer and clear it when it ends.
    UpdateLog() : previous_(qInstallMessageHandler(&record)) { current = this; }
    UpdateLog(const UpdateLog&) = delete;
    UpdateLog& operator=(const UpdateLog&) = delete;
    // The old handler goes back first, so `record` is no longer installed when `current` becomes
    // null.
    ~UpdateLog() {
        qInstallMessageHandler(previous_);
        current = nullptr;
    }

    QStringList messages;

  private:
    // Messages of other categories go on to the handler that was there before, so they still show
    // in the test output and do not disturb the count of update messages.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (qstrcmp(context.category, "quillmark.updates") == 0) {
            current->messages << message;
        } else {
            current->previous_(type, context, message);
        }
    }

    static inline UpdateLog* current = nullptr;
    QtMessageHandler previous_;
};

// Null when no visible button has exactly this text, which the tests also use to show that a
// button is not offered.
QPushButton* button(const QWidget& window, const QString& text) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == text && candidate->isVisibleTo(&window)) {
            return candidate;
        }
    }
    return nullptr;
}

class UpdateCheckerTest : public ::testing::Test {
  protected:
    // From here on, QDesktopServices hands https addresses to `browser_` instead of a real
    // browser. The handler is global to the process and points into this fixture, so TearDown must
    // remove it before the fixture is destroyed.
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    /// A checker for version 1.2 that trusts `key_`: of /feed (or `path`) on the test server, or
    /// of `url` with the given deadline.
    std::unique_ptr<QtUpdateChecker> makeChecker(const QString& path = QStringLiteral("/feed")) {
        return makeChecker(server_.url(path), updateCheckDeadline);
    }
    std::unique_ptr<QtUpdateChecker> makeChecker(const QUrl& url,
                                                 std::chrono::milliseconds deadline) {
        return std::make_unique<QtUpdateChecker>(
            UpdateFeedSource{url, key_.publicKey.toBase64(), QStringLiteral("1.2")}, store_,
            std::make_unique<CountingNetwork>(requests_), deadline);
    }

    /// Runs the event loop until the server has answered `count` requests and the checker is
    /// done with them.
    void waitForChecks(const QtUpdateChecker& checker, std::size_t count) {
        // The server lives in this thread, so it can only answer while qWaitFor runs the event
        // loop. `count` is the total for the whole test, with redirects and earlier checkers
        // included. Looking at isChecking alone could succeed before a check has begun. A timeout
        // ends this helper, but the test that called it carries on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server_.requestedPaths().size() >= count && !checker.isChecking(); },
            20000));
    }

    // Shared by the checkers of one test, so the time of the last check that one of them saves
    // also holds back the next one's `start`.
    MemoryUserDefaults store_;
    FeedServer server_;
    KeyPair key_;
    // The total over all checkers made by `makeChecker` in one test.
    int requests_ = 0;
    OpenedUrls browser_;
};

TEST_F(UpdateCheckerTest, AUserCheckShowsWhatTheFeedSays) {
    const KeyPair otherKey;
    const QByteArray newer = releaseBody("1.3.0");
    QByteArray tamperedSignature = key_.signature(newer);
    // Flipping one bit keeps the signature at 64 bytes and its base64 well formed, so the feed can
    // only fail on the signature itself.
    tamperedSignature[10] = static_cast<char>(tamperedSignature[10] ^ 0x01);
    QByteArray tamperedFeed = key_.signedFeed(newer);
    // The replacement happens after signing. The text has dots, which base64 does not use, so it
    // can match only in the body and the signature line stays as it was.
    tamperedFeed.replace("1.3.0", "9.3.0");

    const QString offered = QStringLiteral("Quillmark 1.3.0 is available.");
    const QString upToDate = QStringLiteral("You're up to date.");
    const QString notVerified = QStringLiteral("The update information could not be verified.");
    const QString notReadable = QStringLiteral("The update information could not be read.");
    const QString unreachable = QStringLiteral("Quillmark could not reach the update server.");
    struct Case {
        const char* name;
        QByteArray response;
        Kind kind;
        QString headline;
    };
    // The oversized feed is correctly signed and padded with spaces, which JSON allows at the end,
    // so its size is the sole reason to refuse it. The cases that expect notReadable are correctly
    // signed as well, which shows that their contents are judged after the signature.
    const Case cases[] = {
        {"newer release", FeedServer::ok(key_.signedFeed(newer)), Kind::updateAvailable, offered},
        {"same version", FeedServer::ok(key_.signedFeed(releaseBody("1.2.0"))), Kind::upToDate,
         upToDate},
        {"older release", FeedServer::ok(key_.signedFeed(releaseBody("1.1.9"))), Kind::upToDate,
         upToDate},
        {"tampered feed", FeedServer::ok(tamperedFeed), Kind::notVerified, notVerified},
        {"tampered signature", FeedServer::ok(tamperedSignature.toBase64() + '\n' + newer),
         Kind::notVerified, notVerified},
        {"signed by another key", FeedServer::ok(otherKey.signedFeed(newer)), Kind::notVerified,
         notVerified},
        {"unsigned", FeedServer::ok(newer), Kind::notVerified, notVerified},
        {"signature line only", FeedServer::ok(key_.signature(newer).toBase64()), Kind::notVerified,
         notVerified},
        {"larger than any feed",
         FeedServer::ok(key_.signedFeed(releaseBody("1.3.0") + QByteArray(70'000, ' '))),
         Kind::notVerified, notVerified},
        {"download page over http",
         FeedServer::ok(key_.signedFeed(releaseBody("1.3.0", "http://quillmark.example/get"))),
         Kind::notReadable, notReadable},
        {"version not a number", FeedServer::ok(key_.signedFeed(releaseBody("1.3-beta"))),
         Kind::notReadable, notReadable},
        {"body not JSON", FeedServer::ok(key_.signedFeed("version 1.3.0")), Kind::notReadable,
         notReadable},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         Kind::unreachable, unreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.answer("/feed", c.response);
        // The server lives through all the cases, so its count keeps growing and each case
        // measures from here.
        const std::size_t before = server_.requestedPaths().size();
        const auto checker = makeChecker();
        checker->checkForUpdates();
        waitForChecks(*checker, before + 1);

        // `waitForChecks` accepts more requests than asked for; this catches an extra one.
        EXPECT_EQ(server_.requestedPaths().size(), before + 1) << "only the feed is fetched";
        ASSERT_NE(checker->window(), nullptr);
        EXPECT_TRUE(checker->window()->isVisible());
        EXPECT_EQ(checker->window()->result().kind, c.kind);
        EXPECT_TRUE(labelTexts(*checker->window()).contains(c.headline))
            << labelTexts(*checker->window()).join(QLatin1Char('|')).toStdString();
        // Holds in both directions: the button must be there for an offer and must not be there
        // for any other result.
        EXPECT_EQ(button(*checker->window(), QStringLiteral("Open Download Page")) != nullptr,
                  c.kind == Kind::updateAvailable);
    }
    EXPECT_TRUE(browser_.urls.empty()) << "nothing is opened unasked";
}

TEST_F(UpdateCheckerTest, AnOfferOpensItsDownloadPageOnlyWhenAsked) {
    server_.answer("/feed", FeedServer::ok(key_.signedFeed(releaseBody("1.3.0"))));
    const auto checker = makeChecker();
    checker->checkForUpdates();
    waitForChecks(*checker, 1);
    ASSERT_NE(checker->window(), nullptr);
    EXPECT_EQ(checker->window()->result().release.notes,
              QStringLiteral("Faster start.\nFewer bugs."));
    EXPECT_TRUE(labelTexts(*checker->window())
                    .contains(QStringLiteral(
                        "You have version 1.2. The download page opens in your browser.")));
    // Checked before the click, so the address found afterwards can only come from the click.
    EXPECT_TRUE(browser_.urls.empty());

    QPushButton* open = button(*checker->window(), QStringLiteral("Open Download Page"));
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_EQ(browser_.urls.size(), 1u);
    EXPECT_EQ(browser_.urls[0], QUrl(QStringLiteral("https://quillmark.example/download")));
    EXPECT_FALSE(checker->window()->isVisible());
    EXPECT_EQ(server_.requestedPaths().size(), 1u) << "the release itself is never fetched";
}

// The first checker follows a relative redirect that stays on the loopback server. The second is
// sent to a plain http address on another host and must stop there. The top-level name "invalid"
// is reserved and never resolves, so no real host is involved.
TEST_F(UpdateCheckerTest, RedirectsAreFollowedOnlyToAllowedAddresses) {
    server_.answer("/feed", FeedServer::redirect("/moved"));
    server_.answer("/moved", FeedServer::ok(key_.signedFeed(releaseBody("1.3.0"))));
    server_.answer("/away", FeedServer::redirect("http://quillmark.invalid/feed"));

    const auto followed = makeChecker();
    followed->checkForUpdates();
    waitForChecks(*followed, 2);
    ASSERT_NE(followed->window(), nullptr);
    EXPECT_EQ(followed->window()->result().kind, Kind::updateAvailable);

    const auto refused = makeChecker(QStringLiteral("/away"));
    refused->checkForUpdates();
    // Three in total: two paths from the first checker and "/away" from this one.
    waitForChecks(*refused, 3);
    ASSERT_NE(refused->window(), nullptr);
    EXPECT_EQ(refused->window()->result().kind, Kind::unreachable);
    EXPECT_EQ(server_.requestedPaths(), (std::vector<QByteArray>{"/feed", "/moved", "/away"}));
    EXPECT_EQ(requests_, 2) << "the refused redirect made no request of its own";
}

// The three paths put the deadline in different phases: while the head is still arriving, while
// the body is, and after a redirect, where the time must cover both hops.
TEST_F(UpdateCheckerTest, ACheckEndsAtItsDeadlineHoweverSlowlyTheServerKeepsSending) {
    server_.trickle("/slow-head", 0);
    server_.trickle("/slow-body", FeedServer::endlessHead.size());
    server_.answer("/hop", FeedServer::redirect("/slow-body"));
    // At one byte every 20 ms about 15 bytes arrive in this time. The head is 38 bytes long and
    // would need some 760 ms, so "/slow-head" is still in its head when the deadline strikes.
    const std::chrono::milliseconds deadline{300};  // many trickled bytes long
    for (const char* path : {"/slow-head", "/slow-body", "/hop"}) {
        SCOPED_TRACE(path);
        const auto checker = makeChecker(server_.url(QString::fromLatin1(path)), deadline);
        checker->checkForUpdates();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !checker->isChecking(); }, 20000))
            << "the check never ended";

        ASSERT_NE(checker->window(), nullptr);
        EXPECT_TRUE(checker->window()->isVisible());
        EXPECT_EQ(checker->window()->result().kind, Kind::unreachable);
        EXPECT_EQ(shownText(*checker->window()), cannotReach);
        // Other failures are also reported as unreachable; the deadline in the message shows that
        // it was the deadline that ended this check.
        EXPECT_TRUE(checker->window()->result().problem.contains(QStringLiteral("300 ms")))
            << "ended by its deadline: " << checker->window()->result().problem.toStdString();
    }
}

TEST_F(UpdateCheckerTest, AFailureShowsAPlainSentenceAndLogsWhy) {
    // Listening and then closing yields a port number that was free a moment ago, so connecting to
    // it is refused at once instead of timing out.
    QTcpServer closed;  // a port with no server behind it
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl noServer(QStringLiteral("http://127.0.0.1:%1/feed").arg(closed.serverPort()));
    closed.close();
    server_.answer("/away", FeedServer::redirect("http://quillmark.invalid/feed"));
    server_.answer("/forged", FeedServer::ok(KeyPair().signedFeed(releaseBody("1.3.0"))));
    server_.answer("/large",
                   FeedServer::ok(key_.signedFeed(releaseBody("1.3.0") + QByteArray(70'000, ' '))));
    server_.answer("/nonsense", FeedServer::ok(key_.signedFeed("version 1.3.0")));

    const std::string notVerified =
        "The update information could not be verified. Quillmark ignored it because it may not "
        "be genuine. Try again later.";
    const std::string notReadable =
        "The update information could not be read. This version of Quillmark does not understand "
        "it. Try again later.";
    struct Case {
        const char* name;
        QUrl url;
        std::string shown;
        const char* logged;  ///< words the log says, Qt's where Qt found the fault
    };
    // The user sees the same sentence for several causes, so the log has to tell them apart. "not
    // https" and "not an https address" do not contain one another, so mixing up a refused
    // redirect with a refused feed address fails the test.
    const Case cases[] = {
        {"no server", noServer, cannotReach, "Connection refused"},
        {"not found", server_.url(QStringLiteral("/missing")), cannotReach, "Not Found"},
        {"redirected to http", server_.url(QStringLiteral("/away")), cannotReach, "not https"},
        {"build address not https", QUrl(QStringLiteral("http://quillmark.invalid/feed")),
         cannotReach, "not an https address"},
        {"signed by another key", server_.url(QStringLiteral("/forged")), notVerified, "signature"},
        {"larger than any feed", server_.url(QStringLiteral("/large")), notVerified, "larger"},
        {"not a release", server_.url(QStringLiteral("/nonsense")), notReadable,
         "no valid release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the checker so that it hears the whole check, and made anew for each case so
        // that the count of one message below belongs to this case alone.
        const UpdateLog log;
        const auto checker = makeChecker(c.url, updateCheckDeadline);
        checker->checkForUpdates();
        // Waits on the checker alone, because two of the cases never reach the test server and its
        // request count would not move.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !checker->isChecking(); }, 20000));

        ASSERT_NE(checker->window(), nullptr);
        EXPECT_EQ(shownText(*checker->window()), c.shown);
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_TRUE(log.messages[0].contains(QLatin1String(c.logged)))
            << log.messages[0].toStdString();
    }
}

// There is no wait between the call and the checks: the refusal has to be complete, window
// included, by the time checkForUpdates returns.
TEST_F(UpdateCheckerTest, AFeedAddressNeitherHttpsNorLoopbackIsNeverFetched) {
    QtUpdateChecker checker(UpdateFeedSource{QUrl(QStringLiteral("http://quillmark.invalid/feed")),
                                             key_.publicKey.toBase64(), QStringLiteral("1.2")},
                            store_, std::make_unique<CountingNetwork>(requests_));
    checker.checkForUpdates();
    EXPECT_EQ(requests_, 0);
    ASSERT_NE(checker.window(), nullptr);
    EXPECT_EQ(checker.window()->result().kind, Kind::unreachable);
}

TEST_F(UpdateCheckerTest, ABuildWithoutAKeyHasNoChecker) {
    EXPECT_EQ(buildUpdateChecker(store_), nullptr);
}

TEST_F(UpdateCheckerTest, AConfiguredBuildChecksAtLaunchAndThenOnceADay) {
    server_.answer("/feed", FeedServer::ok(key_.signedFeed(releaseBody("1.2.0"))));
    // In whole seconds, like the stored value, so a check within the same second still satisfies
    // the lower bound.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const auto owned = makeChecker();
    QtUpdateChecker& checker = *owned;
    checker.start();
    waitForChecks(checker, 1);

    EXPECT_EQ(checker.window(), nullptr) << "a check of its own shows no 'up to date'";
    const auto lastCheck = store_.integer(lastUpdateCheckKey);
    EXPECT_GE(lastCheck, before);
    EXPECT_LE(lastCheck, QDateTime::currentSecsSinceEpoch());
    // An empty result means that no check is scheduled, so this must hold before the value is read
    // on the next line.
    ASSERT_TRUE(checker.timeUntilNextCheck());
    EXPECT_GT(*checker.timeUntilNextCheck(), std::chrono::hours{23});

    // A check the user asks for goes ahead although the next one of its own is almost a day away,
    // and it shows the window even when there is nothing new.
    checker.checkForUpdates();
    waitForChecks(checker, 2);
    ASSERT_NE(checker.window(), nullptr);
    EXPECT_EQ(checker.window()->result().kind, Kind::upToDate);
    EXPECT_EQ(requests_, 2);
}

// The last check was an hour ago, so about 23 hours remain. Counting a day from now would give 24
// hours and break the upper bound; the spare minute there allows for rounding and slow runs.
TEST_F(UpdateCheckerTest, ARecentCheckIsNotRepeatedAtLaunch) {
    store_.setInteger(lastUpdateCheckKey, QDateTime::currentSecsSinceEpoch() - 3600);
    const auto owned = makeChecker();
    QtUpdateChecker& checker = *owned;
    checker.start();
    // Gives a check scheduled without delay the chance to start, so that a count of zero means
    // something.
    QCoreApplication::processEvents();

    EXPECT_EQ(requests_, 0);
    ASSERT_TRUE(checker.timeUntilNextCheck());
    EXPECT_GT(*checker.timeUntilNextCheck(), std::chrono::hours{22});
    EXPECT_LT(*checker.timeUntilNextCheck(), std::chrono::hours{23} + std::chrono::minutes{1})
        << "a day from the last check, not from now";
}

TEST_F(UpdateCheckerTest, ACheckOfItsOwnShowsANewerReleaseButNotAFailure) {
    server_.answer("/good", FeedServer::ok(key_.signedFeed(releaseBody("1.3.0"))));
    server_.answer("/forged", FeedServer::ok(KeyPair().signedFeed(releaseBody("2.0.0"))));

    auto forged = makeChecker(QStringLiteral("/forged"));
    forged->start();
    waitForChecks(*forged, 1);
    EXPECT_EQ(forged->window(), nullptr);

    // Both checkers share the store. With a recent check on record, the second `start` would wait
    // for its day instead of fetching.
    store_.remove(lastUpdateCheckKey);
    auto good = makeChecker(QStringLiteral("/good"));
    good->start();
    waitForChecks(*good, 2);
    ASSERT_NE(good->window(), nullptr);
    EXPECT_TRUE(good->window()->isVisible());
    EXPECT_EQ(good->window()->result().kind, Kind::updateAvailable);
}

TEST_F(UpdateCheckerTest, AUserCheckDuringAnyCheckShowsItIsCheckingAndFetchesOnce) {
    server_.answer("/feed", FeedServer::ok(key_.signedFeed(releaseBody("1.2"))));
    const QString checking = QStringLiteral("Checking for updates…");
    struct Case {
        const char* name;
        // A pointer to member, so that one loop can begin with either kind of check.
        void (QtUpdateChecker::*firstCheck)();
        bool shownAtFirst;
    };
    const Case cases[] = {
        {"during a check of its own", &QtUpdateChecker::start, false},
        {"during the user's check", &QtUpdateChecker::checkForUpdates, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves the time of its check in the store, which would keep `start` from
        // fetching.
        store_.remove(lastUpdateCheckKey);
        // Keeps the first check under way for as long as the test needs to look at it and ask a
        // second time.
        server_.holdAnswers();
        const int requestsBefore = requests_;
        const std::size_t before = server_.requestedPaths().size();
        const auto checker = makeChecker();
        ((*checker).*c.firstCheck)();
        // Waits for the request alone: `waitForChecks` also wants the check to be over, which
        // cannot happen while the answer is held.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server_.requestedPaths().size() > before; }, 20000));
        ASSERT_TRUE(checker->isChecking());
        EXPECT_EQ(checker->window() != nullptr && checker->window()->isVisible(), c.shownAtFirst);
        // Closing the window must not end the check; the user's next request has to bring the
        // window back.
        if (checker->window()) {
            checker->window()->close();
        }

        checker->checkForUpdates();
        ASSERT_NE(checker->window(), nullptr);
        EXPECT_TRUE(checker->window()->isVisible()) << "brought forward";
        // Compares the whole list, so a headline left visible from another state would fail here.
        EXPECT_EQ(labelTexts(*checker->window()), QStringList{checking});
        EXPECT_EQ(button(*checker->window(), QStringLiteral("Open Download Page")), nullptr);

        server_.releaseAnswers();
        waitForChecks(*checker, before + 1);
        EXPECT_EQ(requests_, requestsBefore + 1) << "one fetch only";
        EXPECT_TRUE(checker->window()->isVisible());
        EXPECT_EQ(checker->window()->result().kind, Kind::upToDate);
        EXPECT_TRUE(labelTexts(*checker->window()).contains(QStringLiteral("You're up to date.")))
            << labelTexts(*checker->window()).join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
}  // namespace quillmark

#include "UpdateCheckerTests.moc"
