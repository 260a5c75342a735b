/*
 * Checks the rules behind the update check from fixed tables and generated keys: how versions
 * parse and compare, which feed addresses may be fetched, when the next check is due and what
 * counts as a public key. The functions take their input as arguments, the current time included,
 * so no server, event loop or clock is needed. Versions and keys that are refused come back as an
 * empty optional. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include <sodium.h>

#include <optional>
#include <vector>

#include "platform/qt/QtUpdateChecker.hpp"
#include "platform/qt/UpdateFeed.hpp"

namespace quillmark {
namespace {

// Parts compare as numbers, so 1.10 is above 1.9, and absent parts count as zero, so 1.2 equals
// 1.2.0.
TEST(UpdateFeed, VersionsCompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0}, {"1.2.0.1", "1.2", 1},  {"0.1.0", "0.1", 0},
        {"2", "10", -1},    {"007.1", "7.1", 0}, {"1.0.0", "1.0.1", -1}, {"999999999", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const auto a = parseVersion(QString::fromLatin1(c.a));
        const auto b = parseVersion(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(compareVersions(*a, *b), c.order);
        // Swapping the arguments must exactly negate the result, which ties it to -1, 0 and 1.
        EXPECT_EQ(compareVersions(*b, *a), -c.order);
    }
}

TEST(UpdateFeed, VersionsThatAreNotDottedNumbersAreRefused) {
    // Marks the limits from outside: five parts fail where four pass above, and ten digits fail
    // where nine pass. The last entry has digits from another script, hence fromUtf8 below.
    for (const char* text : {"", "1.", ".1", "1..2", "1.2.3.4.5", "v1.2", "1.2-beta", " 1.2", "1,2",
                             "1234567890", "-1", "١.٢"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseVersion(QString::fromUtf8(text)), std::nullopt);
    }
}

TEST(UpdateFeed, OnlyHttpsOrLoopbackHttpFeedsAreFetched) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://updates.example.org/quillmark/feed", true},
        {"http://127.0.0.1:8080/feed", true},
        {"http://127.3.4.5/feed", true},
        {"http://[::1]:9000/feed", true},
        {"http://localhost/feed", true},
        {"http://updates.example.org/feed", false},
        {"http://10.0.0.1/feed", false},
        {"http://127.0.0.1.example.org/feed", false},
        {"ftp://127.0.0.1/feed", false},
        {"file:///tmp/feed", false},
        {"https:///feed", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isAllowedFeedUrl(QUrl(QString::fromLatin1(c.url))), c.allowed);
    }
}

TEST(UpdateFeed, AStartedCheckerWaitsADayFromTheLastCheck) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    constexpr std::int64_t now = 1'700'000'000;
    constexpr std::int64_t day = std::int64_t{24} * 3600;
    struct Case {
        const char* name;
        std::optional<std::int64_t> lastCheck;
        milliseconds delay;
    };
    // A second short of a day means 86399 of 86400 seconds have passed, leaving 1. A time in the
    // future gives one full day, not eleven. Subtracting the smallest value from `now` would
    // overflow.
    const Case cases[] = {
        {"never checked", std::nullopt, milliseconds{0}},
        {"just now", now, hours{24}},
        {"an hour ago", now - 3600, hours{23}},
        {"a second short of a day", now - day + 1, seconds{1}},
        {"exactly a day ago", now - day, milliseconds{0}},
        {"a year ago", now - 365 * day, milliseconds{0}},
        {"clock turned back", now + 10 * day, hours{24}},
        {"nonsense far past", std::numeric_limits<std::int64_t>::min(), milliseconds{0}},
        {"nonsense far future", std::numeric_limits<std::int64_t>::max(), hours{24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delayUntilNextCheck(c.lastCheck, now), c.delay);
    }
}

TEST(UpdateFeed, KeysMustBe32BytesOfBase64) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey, secretKey);
    const QByteArray raw(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
    EXPECT_EQ(decodeUpdateKey(raw.toBase64()), raw);
    // Valid base64, but one byte short.
    EXPECT_EQ(decodeUpdateKey(raw.left(31).toBase64()), std::nullopt);
    // Qt's decoder skips foreign characters by default, so this passes only with strict decoding.
    EXPECT_EQ(decodeUpdateKey(raw.toBase64().append('!')), std::nullopt);
    EXPECT_EQ(decodeUpdateKey(QByteArray()), std::nullopt);
}

}  // namespace
}  // namespace quillmark
