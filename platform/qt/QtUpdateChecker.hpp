#pragma once

// The update checker on Qt Network: fetches the signed feed (platform/qt/UpdateFeed.hpp),
// trusts it only once its signature is verified, and shows what it found in its own window.

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/UpdateChecker.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/qt/UpdateFeed.hpp"
#include "platform/qt/UpdateWindow.hpp"

class QNetworkReply;

namespace quillmark {

/// The store key of the last check's start: whole seconds since the Unix epoch (UTC).
inline constexpr std::string_view lastUpdateCheckKey = "lastUpdateCheck";

/// The time between two checks of a started checker.
inline constexpr std::chrono::milliseconds updateCheckInterval = std::chrono::hours{24};

/// How long a check may take from its request to its result, whatever the server does
/// (connecting, headers, body, redirects); a check still under way then fails.
inline constexpr std::chrono::milliseconds updateCheckDeadline = std::chrono::seconds{30};

/// How long a started checker waits for its next check, given when the last one started
/// (`lastCheck`, none if never) and the time now, both in seconds since the epoch: nothing
/// when a day has gone by, at most a day even when the clock was turned back.
std::chrono::milliseconds delayUntilNextCheck(std::optional<std::int64_t> lastCheck,
                                              std::int64_t now);

/// Where the feed is and whom to trust.
struct UpdateFeedSource {
    QUrl feedUrl;
    QByteArray publicKey;  ///< the update-signing key, Ed25519 in base64
    QString currentVersion;
};

/// Checks `source` when asked and, once started, once a day on one timer (the time of the last
/// check is kept in the store, so restarting the program does not check again). A check the
/// user asked for shows its window at once, saying it is checking, then its result whatever it
/// is; asked during a check, it joins that check rather than fetching again. A check of its own
/// shows only a newer release. Why a check failed goes to the log, whoever asked. Only the feed is
/// ever fetched.
class QtUpdateChecker final : public UpdateChecker {
  public:
    /// `store` must outlive the checker; requests go through `network`, and each check fails
    /// once `deadline` has passed since its request.
    QtUpdateChecker(
        UpdateFeedSource source, UserDefaults& store,
        std::unique_ptr<QNetworkAccessManager> network = std::make_unique<QNetworkAccessManager>(),
        std::chrono::milliseconds deadline = updateCheckDeadline);
    QtUpdateChecker(const QtUpdateChecker&) = delete;
    QtUpdateChecker& operator=(const QtUpdateChecker&) = delete;
    ~QtUpdateChecker() override;

    void start() override;
    void checkForUpdates() override;

    /// Whether a fetch is under way.
    bool isChecking() const { return !reply_.isNull(); }
    /// The time left until the next check of its own; none until started.
    std::optional<std::chrono::milliseconds> timeUntilNextCheck() const;
    /// The window of results; none before the user first asks or a check of its own first finds
    /// a newer release.
    UpdateWindow* window() const { return window_.get(); }

  private:
    void check(bool showAnyResult);
    void finish(QNetworkReply& reply);
    void report(const UpdateCheckResult& result);
    /// The window of results, made when first needed and brought forward.
    UpdateWindow& windowForward();

    UpdateFeedSource source_;
    std::optional<QByteArray> publicKey_;
    UserDefaults& store_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QTimer timer_;
    QTimer deadline_;  ///< runs while a fetch is under way
    bool started_ = false;
    QPointer<QNetworkReply> reply_;
    std::optional<UpdateCheckResult> aborted_;  ///< why the fetch under way was stopped
    bool showAnyResult_ = false;
    std::unique_ptr<UpdateWindow> window_;
};

}  // namespace quillmark
