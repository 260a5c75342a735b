#pragma once

// The application's log: the "quillmark.controller" category, and the handler that writes every
// Qt message to standard error, with syslog priority prefixes when standard error is the
// journal (Debian's Qt has no journald backend).

#include <QLoggingCategory>
#include <QtGlobal>

#include <string>
#include <string_view>

namespace quillmark {

/// The controller's category, "quillmark.controller", with info and above enabled.
const QLoggingCategory& controllerLog();

/// Whether `journalStream`, a value of JOURNAL_STREAM ("device:inode" in decimal), names the
/// file open as descriptor `fd`: systemd sets it for the streams it connects to the journal.
bool isJournalStream(std::string_view journalStream, int fd);

/// The text written for one message, one line per line of `message`, each ending in a newline:
/// "category: message" ("default" shows no category), each line led by its syslog priority
/// ("<6>" info, "<4>" warning, …) when `journal`.
std::string logText(QtMsgType type, std::string_view category, std::string_view message,
                    bool journal);

/// Sends every Qt message through `logText` to standard error, with the prefixes when
/// JOURNAL_STREAM names standard error (looked at once, at the first message).
void installLogHandler();

}  // namespace quillmark
