#pragma once

// The update feed: one small signed file that names the newest release.
//
// Format. The file is a signature line, a line feed (0x0A), then the body:
//
//     <signature>\n
//     {"version": "1.4.0", "notes": "What changed.", "downloadUrl": "https://…/download"}
//
// - <signature> is the standard, padded base64 of the 64-byte Ed25519 detached signature of the
//   body: every byte after the first line feed, exactly as served.
// - The body is a UTF-8 JSON object. "version" (required) is one to four dot-separated decimal
//   numbers; "downloadUrl" (required) is an absolute https address of the page the user is sent
//   to; "notes" (optional) is plain text shown as it is. Other members are ignored.
// - The whole file is at most `maxFeedBytes` long.
//
// Nothing in the body is looked at before the signature has been verified against the build's
// update-signing key: an unsigned, altered or foreign file is refused as a whole.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace quillmark {

/// The largest feed read; a longer one is refused unread.
inline constexpr qsizetype maxFeedBytes = qsizetype{64} * 1024;

/// The release a verified feed names.
struct UpdateRelease {
    QString version;
    QString notes;
    QUrl downloadUrl;  ///< always https
};

/// What one check found.
struct UpdateCheckResult {
    enum class Kind {
        upToDate,         ///< the feed is genuine and names this version or an older one
        updateAvailable,  ///< the feed is genuine and names a newer version: `release`
        notVerified,      ///< the feed is unsigned, altered or signed by another key
        notReadable,      ///< the feed is genuine but its body is not a valid release
        unreachable,      ///< the feed could not be fetched
    };

    Kind kind = Kind::unreachable;
    QString currentVersion;
    UpdateRelease release;
    QString problem;  ///< why a check failed, in technical terms: for the log, never the window
};

/// The 32-byte Ed25519 public key in `base64`; none when it is not one.
std::optional<QByteArray> decodeUpdateKey(const QByteArray& base64);

/// The numbers of a version ("1.10.2" gives 1, 10, 2); none unless it is one to four
/// dot-separated runs of at most nine decimal digits.
std::optional<std::vector<int>> parseVersion(const QString& version);

/// Negative, zero or positive as `a` is older than, the same as or newer than `b`; missing
/// trailing numbers count as zero, so 1.2 equals 1.2.0. Both must parse.
int compareVersions(const std::vector<int>& a, const std::vector<int>& b);

/// Reads a fetched feed: verifies its signature with `publicKey` (32 raw bytes) first, then
/// reads the release and compares it with `currentVersion`. Never returns `unreachable`; a
/// refused feed's `problem` says why.
UpdateCheckResult readUpdateFeed(const QByteArray& feed, const QByteArray& publicKey,
                                 const QString& currentVersion);

/// Whether a feed may be fetched from `url`: https, or plain http to this machine's loopback
/// (the signature, not the transport, is what is trusted; loopback serves local tests).
bool isAllowedFeedUrl(const QUrl& url);

}  // namespace quillmark
