/*
 * Turns the update key, feed URL and version compiled into the program into a checker, or into a
 * null pointer, which callers must test for, when the key is empty.
 */
#include "platform/qt/BuildUpdateFeed.hpp"

#include <string_view>

#include "platform/qt/QtUpdateChecker.hpp"

namespace quillmark {

std::unique_ptr<UpdateChecker> buildUpdateChecker(UserDefaults& store) {
    constexpr std::string_view publicKey = QUILLMARK_UPDATE_PUBLIC_KEY;
    if (publicKey.empty()) {
        return nullptr;
    }
    return std::make_unique<QtUpdateChecker>(
        UpdateFeedSource{QUrl(QStringLiteral(QUILLMARK_UPDATE_FEED_URL)),
                         QByteArray(publicKey.data(), static_cast<qsizetype>(publicKey.size())),
                         QStringLiteral(QUILLMARK_VERSION)},
        store);
}

}  // namespace quillmark
