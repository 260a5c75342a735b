/*
 * Asks the desktop portal for the colour scheme with one blocking D-Bus call per question and
 * keeps no result, so a changed setting shows at the next question.
 */
#include "platform/qt/PortalAppearance.hpp"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace quillmark {
namespace {

/// How long a portal that does not answer may hold a reading back.
constexpr int answerBoundMs = 300;

}  // namespace

ColorScheme PortalAppearance::colorScheme() {
    if (!bus_.isConnected()) {
        return ColorScheme::noPreference;
    }
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    request << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Otherwise the bus could start a portal just to answer this call.
    request.setAutoStartService(false);
    const QDBusReply<QDBusVariant> reply = bus_.call(request, QDBus::Block, answerBoundMs);
    if (!reply.isValid()) {
        return ColorScheme::noPreference;
    }
    // Read wraps the value in a second variant.
    QVariant value = reply.value().variant();
    // A value wrapped only once skips this step and is read as it is.
    if (value.canConvert<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    // toUInt gives 0 for a value that is no number, which also ends in no preference.
    switch (value.toUInt()) {
        case 1:
            return ColorScheme::dark;
        case 2:
            return ColorScheme::light;
        default:
            return ColorScheme::noPreference;
    }
}

}  // namespace quillmark
