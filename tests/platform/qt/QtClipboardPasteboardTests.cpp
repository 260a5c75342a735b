// The pasteboard on Qt's clipboard (Qt's offscreen platform keeps it in the process): its text
// only when the clipboard offers text and its bytes are text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <utility>
#include <vector>

#include "platform/qt/QtClipboardPasteboard.hpp"
#include "tests/support/FetchedTextPrinting.hpp"

namespace quillmark {
namespace {

TEST(QtClipboardPasteboard, ReadsTextOnlyWhenTextIsOfferedAndItsBytesAreText) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> formats;  ///< (MIME type, bytes)
        FetchedText read;
    };
    const FetchedText notText = FetchedText::missing(NoText::notText);
    const std::string words = "Grüße, three words.";
    const Case cases[] = {
        {"an empty clipboard", {}, {}},
        {"text", {{"text/html", "<b>not this</b>"}, {"text/plain", words}}, {words}},
        {"only an image", {{"image/png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s}}, notText},
        {"a PNG offered as text", {{"text/plain", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s}}, notText},
        {"NUL bytes offered as text", {{"text/plain", "Three\0plain\0words."s}}, notText},
        {"text past the bound",
         {{"text/plain", std::string(maxTextBytes + 1, 'w')}},
         FetchedText::overBound()},
    };
    QtClipboardPasteboard pasteboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* data = new QMimeData;  // the clipboard takes it
        for (const auto& [type, bytes] : c.formats) {
            data->setData(QString::fromUtf8(type),
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_EQ(pasteboard.string(), c.read);
    }
}

}  // namespace
}  // namespace quillmark
