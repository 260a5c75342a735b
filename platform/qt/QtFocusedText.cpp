/*
 * Answers both questions through qtClipboardText, differing only in the clipboard mode, and keeps
 * nothing between calls.
 */
#include "platform/qt/QtFocusedText.hpp"

#include "platform/qt/QtClipboardPasteboard.hpp"

namespace quillmark {

FetchedText QtFocusedText::selection() {
    return qtClipboardText(QClipboard::Selection);
}

FetchedText QtFocusedText::clipboard() {
    return qtClipboardText(QClipboard::Clipboard);
}

}  // namespace quillmark
