/*
 * Turns the raw bytes of a feed into a check result, and decides which addresses a feed may come
 * from. `readUpdateFeed` is the path through it: `verifiedBody` splits off and checks the
 * signature, `releaseIn` parses only what that returned, and `compareVersions` then ranks the
 * release against the running version. Each step gives nothing on bad input, so a failure ends the
 * reading with a kind and a reason.
 */
#include "platform/qt/UpdateFeed.hpp"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <sodium.h>

#include <algorithm>

namespace quillmark {
namespace {

bool sodiumReady() {
    // libsodium must be initialised before use. It returns 0 the first time, 1 if that was done
    // already and -1 on failure, so anything from zero up is ready.
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> decodeBase64(const QByteArray& text, qsizetype size) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // The exact size matters because libsodium takes bare pointers and reads a fixed number of
    // bytes from them.
    if (!decoded || decoded.decoded.size() != size) {
        return std::nullopt;
    }
    return decoded.decoded;
}

/// The body after the signature line, when the signature is the key's over exactly it.
std::optional<QByteArray> verifiedBody(const QByteArray& feed, const QByteArray& publicKey) {
    const qsizetype lineEnd = feed.indexOf('\n');
    // The key's length is checked here as well, since callers may pass an empty key.
    if (feed.size() > maxFeedBytes || lineEnd < 0 ||
        publicKey.size() != crypto_sign_PUBLICKEYBYTES || !sodiumReady()) {
        return std::nullopt;
    }
    // 64 bytes are 88 base64 characters. Decoding is strict, so a carriage return before the line
    // feed makes the feed fail.
    const auto signature = decodeBase64(feed.left(lineEnd), crypto_sign_BYTES);
    if (!signature) {
        return std::nullopt;
    }
    const QByteArray body = feed.mid(lineEnd + 1);
    const int result = ::crypto_sign_verify_detached(
        reinterpret_cast<const unsigned char*>(signature->constData()),
        reinterpret_cast<const unsigned char*>(body.constData()),
        static_cast<unsigned long long>(body.size()),
        reinterpret_cast<const unsigned char*>(publicKey.constData()));
    return result == 0 ? std::optional(body) : std::nullopt;
}

std::optional<UpdateRelease> releaseIn(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QJsonValue downloadUrl = object.value(QStringLiteral("downloadUrl"));
    const QJsonValue notes = object.value(QStringLiteral("notes"));
    // The version is parsed here so that `readUpdateFeed` can dereference its parse later. Absent
    // notes become an empty string, but a JSON null or a number refuses the release.
    if (!version.isString() || !parseVersion(version.toString()) || !downloadUrl.isString() ||
        !(notes.isString() || notes.isUndefined())) {
        return std::nullopt;
    }
    const QUrl url(downloadUrl.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return UpdateRelease{version.toString(), notes.toString(), url};
}

}  // namespace

std::optional<QByteArray> decodeUpdateKey(const QByteArray& base64) {
    return decodeBase64(base64, crypto_sign_PUBLICKEYBYTES);
}

std::optional<std::vector<int>> parseVersion(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    // Splitting keeps empty parts, so "", "1..2" and "1.2." each fail below on an empty part.
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const QString& part : parts) {
        const bool digits = std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        // Nine digits give at most 999999999, which fits an int; ten might not.
        if (part.isEmpty() || part.size() > 9 || !digits) {
            return std::nullopt;
        }
        numbers.push_back(part.toInt());
    }
    return numbers;
}

int compareVersions(const std::vector<int>& a, const std::vector<int>& b) {
    // Compares numbers, not text: 1.10 is newer than 1.9. For 1.2 against 1.2.1 the missing third
    // number is 0, so the result is -1.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int left = i < a.size() ? a[i] : 0;
        const int right = i < b.size() ? b[i] : 0;
        if (left != right) {
            return left < right ? -1 : 1;
        }
    }
    return 0;
}

UpdateCheckResult readUpdateFeed(const QByteArray& feed, const QByteArray& publicKey,
                                 const QString& currentVersion) {
    using Kind = UpdateCheckResult::Kind;
    UpdateCheckResult result{Kind::notVerified, currentVersion, {}, {}};
    const auto body = verifiedBody(feed, publicKey);
    if (!body) {
        result.problem =
            QStringLiteral("The feed's signature does not verify with the update key.");
        return result;
    }
    const auto release = releaseIn(*body);
    const auto current = parseVersion(currentVersion);
    // A running version that does not parse ends here too, as there is nothing to compare with.
    if (!release || !current) {
        result.kind = Kind::notReadable;
        result.problem = QStringLiteral("The feed is signed but names no valid release.");
        return result;
    }
    result.kind = compareVersions(*parseVersion(release->version), *current) > 0
                      ? Kind::updateAvailable
                      : Kind::upToDate;
    // Filled in for an up-to-date result as well, so callers must go by `kind`, not by whether a
    // release is present.
    result.release = *release;
    return result;
}

bool isAllowedFeedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QStringLiteral("https")) {
        return true;
    }
    if (url.scheme() != QStringLiteral("http")) {
        return false;
    }
    const QString host = url.host();
    if (QHostAddress address; address.setAddress(host)) {
        return address.isLoopback();
    }
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
}

}  // namespace quillmark
