/*
 * Reads text from Qt's clipboard and writes typed items to it. One shared function does the
 * reading and tells an empty clipboard from one without text, while a counter raised by Qt's
 * change signal shows callers that the contents may be new.
 */
#include "platform/qt/QtClipboardPasteboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quillmark {

FetchedText qtClipboardText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || data->formats().isEmpty()) {
        return {};
    }
    if (!data->hasText()) {
        return FetchedText::missing(NoText::notText);
    }
    // As UTF-8 bytes, so that they are judged as the other pasteboards judge theirs.
    const QByteArray bytes = data->data(QStringLiteral("text/plain"));
    return FetchedText::of(bytes.toStdString());
}

QtClipboardPasteboard::QtClipboardPasteboard()
    : changes_(QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                [this] { ++changeCount_; })) {}

// The connected lambda holds a bare this, so a clipboard change after destruction would otherwise
// write to a counter that is gone.
QtClipboardPasteboard::~QtClipboardPasteboard() {
    QObject::disconnect(changes_);
}

std::optional<std::vector<PasteboardItem>> QtClipboardPasteboard::snapshot() {
    return std::nullopt;
}

FetchedText QtClipboardPasteboard::string() {
    return qtClipboardText(QClipboard::Clipboard);
}

void QtClipboardPasteboard::clearContents() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboardPasteboard::writeItems(std::vector<PasteboardItem> items) {
    auto* data = new QMimeData;  // the clipboard takes it
    for (const auto& item : items) {
        // All items share one QMimeData, so of two items with the same type the later one's bytes
        // replace the earlier's.
        for (const auto& [type, bytes] : item.data) {
            data->setData(QString::fromStdString(type),
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace quillmark
