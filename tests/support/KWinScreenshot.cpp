// quillmark_test_kwin_shot FILE.png: the whole KWin workspace as a PNG, through
// org.kde.KWin.ScreenShot2.CaptureWorkspace (KWin started with
// KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1), which writes the pixels into a pipe it is handed.

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <array>
#include <cstdio>

// Exits with 2 for a wrong number of arguments, 1 when the pipe, the call, the pixels or the
// saving fails, and 0 once the image is written.
int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quillmark_test_kwin_shot FILE.png\n", stderr);
        return 2;
    }
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0) {
        return 1;
    }
    // Declared outside the block so that the reply outlives the message it was asked with.
    QDBusReply<QVariantMap> reply;
    {
        // The message holds a copy of the write end: it must be gone before the read ends.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        call << QVariantMap{{QStringLiteral("native-resolution"), true}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
        ::close(pipe[1]);
        reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    }
    if (!reply.isValid()) {
        std::fprintf(stderr, "quillmark_test_kwin_shot: %s\n", qPrintable(reply.error().message()));
        return 1;
    }
    QByteArray data;
    std::array<char, 65536> buffer{};
    // One read may return just a part of the image, so the parts are appended; a count of 0 comes
    // once no write end is left open.
    for (ssize_t count; (count = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
        data.append(buffer.data(), count);
    }
    ::close(pipe[0]);
    const QVariantMap info = reply.value();
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(info.value(QStringLiteral("format")).toInt());
    // A width missing from the reply reads as 0 and is refused here. The size is counted in whole
    // rows, padding included: 1080 rows of 7680 bytes need 8294400.
    if (width <= 0 || data.size() < static_cast<qsizetype>(stride) * height) {
        std::fputs("quillmark_test_kwin_shot: a short image\n", stderr);
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                       format);
    // The image borrows the bytes of data rather than owning them; the copy has its own pixels.
    // The format saved follows from the file name's suffix.
    return image.copy().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
