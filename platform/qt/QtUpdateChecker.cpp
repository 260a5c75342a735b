/*
 * Runs update checks one at a time: a timer or the user starts a fetch, and its outcome goes
 * through one report step to the log and the window. `check` records the time, screens the address
 * and sends the request; the reply's signals and the deadline timer then drive it to `finish`. A
 * fetch stopped early leaves its reason in `aborted_` before the abort, and `finish` prefers that
 * reason to the network error. `reply_` marks the fetch under way, so a second request joins it by
 * setting `showAnyResult_`.
 */
#include "platform/qt/QtUpdateChecker.hpp"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace quillmark {
namespace {

using Kind = UpdateCheckResult::Kind;

Q_LOGGING_CATEGORY(updatesLog, "quillmark.updates")

constexpr int maximumRedirects = 5;

}  // namespace

std::chrono::milliseconds delayUntilNextCheck(std::optional<std::int64_t> lastCheck,
                                              std::int64_t now) {
    using std::chrono::seconds;
    // The subtraction is done on `now`, not on the stored value, so an extreme stored time cannot
    // overflow it. The interval is 86400 s: a check 90000 s ago is due at once, while one 3600 s
    // ago leaves 82800 s, or 23 hours.
    const auto intervalSeconds = std::chrono::duration_cast<seconds>(updateCheckInterval).count();
    if (!lastCheck || *lastCheck <= now - intervalSeconds) {
        return std::chrono::milliseconds{0};
    }
    // A stored time in the future means the clock went back. Waiting one full interval keeps the
    // delay bounded; the formula below would give more than a day.
    if (*lastCheck > now) {
        return updateCheckInterval;
    }
    return updateCheckInterval - seconds{now - *lastCheck};
}

QtUpdateChecker::QtUpdateChecker(UpdateFeedSource source, UserDefaults& store,
                                 std::unique_ptr<QNetworkAccessManager> network,
                                 std::chrono::milliseconds deadline)
    : source_(std::move(source)),
      publicKey_(decodeUpdateKey(source_.publicKey)),
      store_(store),
      network_(std::move(network)) {
    timer_.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 %, over an hour on a day's wait; a very coarse one
    // keeps to whole seconds.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    timer_.callOnTimeout([this] { check(false); });
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadline);
    // The reason must be set before `abort()`, which makes the reply emit `finished` and so leads
    // to `finish`. `reply_` is set whenever this fires, because `finish` stops the timer before
    // clearing it.
    deadline_.callOnTimeout([this] {
        aborted_ = UpdateCheckResult{
            Kind::unreachable,
            source_.currentVersion,
            {},
            QStringLiteral("The update server gave no complete answer within %1 ms.")
                .arg(deadline_.interval())};
        reply_->abort();
    });
}

QtUpdateChecker::~QtUpdateChecker() = default;

void QtUpdateChecker::start() {
    started_ = true;
    std::optional<std::int64_t> lastCheck;
    if (store_.value(lastUpdateCheckKey)) {
        lastCheck = store_.integer(lastUpdateCheckKey);
    }
    timer_.start(delayUntilNextCheck(lastCheck, QDateTime::currentSecsSinceEpoch()));
}

void QtUpdateChecker::checkForUpdates() {
    check(true);
}

std::optional<std::chrono::milliseconds> QtUpdateChecker::timeUntilNextCheck() const {
    if (!timer_.isActive()) {
        return std::nullopt;
    }
    return timer_.remainingTimeAsDuration();
}

void QtUpdateChecker::check(bool showAnyResult) {
    if (showAnyResult) {
        // Set even when a fetch is already running, so that a silent timed check turns into one
        // whose result is shown.
        showAnyResult_ = true;
        windowForward().showChecking();
    }
    if (reply_) {
        return;
    }
    // Stored at the start, so a check that fails also counts and is not repeated at the next
    // launch. The timer restarts here too: a check the user asks for moves the next timed one a
    // full interval away.
    store_.setInteger(lastUpdateCheckKey, QDateTime::currentSecsSinceEpoch());
    if (started_) {
        timer_.start(updateCheckInterval);
    }
    if (!isAllowedFeedUrl(source_.feedUrl)) {
        report({Kind::unreachable,
                source_.currentVersion,
                {},
                QStringLiteral("The update address of this build is not an https address.")});
        return;
    }
    aborted_.reset();
    QNetworkRequest request(source_.feedUrl);
    // Under this policy Qt holds each redirect until `redirectAllowed` is emitted, so no redirect
    // target is contacted before its address has been checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    deadline_.start();
    // The network manager is the context of these connections. The checker owns it, so they end
    // with it and no lambda runs on a destroyed checker.
    QObject::connect(
        reply, &QNetworkReply::redirected, network_.get(), [this, reply](const QUrl& url) {
            if (isAllowedFeedUrl(reply->url().resolved(url))) {
                emit reply->redirectAllowed();
                return;
            }
            aborted_ = UpdateCheckResult{
                Kind::unreachable,
                source_.currentVersion,
                {},
                QStringLiteral("The update feed was redirected to an address that is not https.")};
            reply->abort();
        });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, network_.get(),
        [this, reply](qint64 received, qint64 total) {
            // `total` is -1 when the server gives no length, so the received count is tested as
            // well. A length of 65537 stops the fetch at once; 65536 is still allowed.
            if (received > maxFeedBytes || total > maxFeedBytes) {
                aborted_ = UpdateCheckResult{
                    Kind::notVerified,
                    source_.currentVersion,
                    {},
                    QStringLiteral("The feed is larger than %1 bytes.").arg(maxFeedBytes)};
                reply->abort();
            }
        });
    QObject::connect(reply, &QNetworkReply::finished, network_.get(),
                     [this, reply] { finish(*reply); });
}

void QtUpdateChecker::finish(QNetworkReply& reply) {
    deadline_.stop();
    // `finish` runs inside a signal of the reply, so the deletion has to wait for the event loop.
    reply.deleteLater();
    reply_ = nullptr;
    UpdateCheckResult result;
    // Tested first, because an aborted reply also carries an error, a plain cancellation that
    // would hide the real reason.
    if (aborted_) {
        result = *std::exchange(aborted_, std::nullopt);
    } else if (reply.error() != QNetworkReply::NoError) {
        result = {Kind::unreachable, source_.currentVersion, {}, reply.errorString()};
    } else {
        // A key that did not decode becomes an empty one, which the feed reader refuses as not
        // verified.
        result = readUpdateFeed(reply.readAll(), publicKey_.value_or(QByteArray()),
                                source_.currentVersion);
    }
    report(result);
}

void QtUpdateChecker::report(const UpdateCheckResult& result) {
    if (result.kind != Kind::upToDate && result.kind != Kind::updateAvailable) {
        qCWarning(updatesLog, "the update check of %s failed: %s",
                  qUtf8Printable(source_.feedUrl.toString()), qUtf8Printable(result.problem));
    }
    // The exchange stands first so that the flag is cleared on every report; behind the other test
    // it could stay set and make a later timed check show its failure.
    if (std::exchange(showAnyResult_, false) || result.kind == Kind::updateAvailable) {
        windowForward().showResult(result);
    }
}

UpdateWindow& QtUpdateChecker::windowForward() {
    if (!window_) {
        window_ = std::make_unique<UpdateWindow>();
    }
    // Shows the window again if the user closed it during the check; the same window serves all
    // results.
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

}  // namespace quillmark
