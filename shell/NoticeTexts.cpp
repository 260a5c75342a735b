/*
 * Looks notices up in the "Notice" catalogue with their English wording as the key. The assertions
 * compare the documents' constants with literals that the catalogue extraction can find, so a
 * wording changed in one place alone stops the build instead of silently losing its translation.
 */
#include "shell/NoticeTexts.hpp"

#include <QCoreApplication>

#include "documents/Document.hpp"
#include "documents/HtmlDocument.hpp"
#include "documents/PdfDocument.hpp"
#include "documents/TextDecoding.hpp"

namespace quillmark {

// Each of the documents' texts, marked for the catalogues; the build fails when the two differ.
static_assert(noTextMessage == QT_TRANSLATE_NOOP("Notice", "This file has no text to read"));
static_assert(tooLargeMessage == QT_TRANSLATE_NOOP("Notice", "This file is too large to read"));
static_assert(lockedMessage == QT_TRANSLATE_NOOP("Notice", "This PDF is locked with a password"));
static_assert(damagedBookMessage ==
              QT_TRANSLATE_NOOP("Notice", "This book is damaged: part of it is missing"));
static_assert(damagedPdfMessage ==
              QT_TRANSLATE_NOOP("Notice", "This PDF is damaged and cannot be read"));
static_assert(scriptsNotice == QT_TRANSLATE_NOOP("Notice", "Scripts in this page are not run"));
// Adjacent literals join before the comparison; the three escaped bytes are U+FFFD in UTF-8.
static_assert(replacedNotice ==
              QT_TRANSLATE_NOOP("Notice",
                                "This file is not UTF-8 text; characters it could not read show "
                                "as \xEF\xBF\xBD"));

std::string noticeText(std::string_view message) {
    // The copy gives `translate` the terminating null that a `string_view` does not promise. A
    // text without a catalogue entry comes back in English.
    return QCoreApplication::translate("Notice", std::string(message).c_str()).toStdString();
}

}  // namespace quillmark
