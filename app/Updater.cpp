#include "app/Updater.hpp"

#include <string_view>
#include <utility>

#include "platform/qt/QtUpdateChecker.hpp"

namespace quillmark {
namespace {

constexpr std::string_view updatePublicKey = QUILLMARK_UPDATE_PUBLIC_KEY;

UpdateFeedSource buildFeedSource() {
    return {QUrl(QStringLiteral(QUILLMARK_UPDATE_FEED_URL)),
            QByteArray(updatePublicKey.data(), static_cast<qsizetype>(updatePublicKey.size())),
            QStringLiteral(QUILLMARK_VERSION)};
}

}  // namespace

bool isConfigured() {
    return !updatePublicKey.empty();
}

Updater::Updater(UserDefaults& store)
    : Updater(std::make_unique<QtUpdateChecker>(buildFeedSource(), store), isConfigured()) {}

Updater::Updater(std::unique_ptr<UpdateChecker> controller, bool configured)
    : controller_(std::move(controller)), configured_(configured) {
    if (configured_) {
        controller_->start();
    }
}

void Updater::checkForUpdates() {
    if (configured_) {
        controller_->checkForUpdates();
    }
}

}  // namespace quillmark
