/*
 * Turns Qt messages into lines of text and writes them to standard error. The handler passes each
 * message to logText, which puts the category, and for the journal the priority, on every line.
 * Standard error counts as the journal when the device and inode in JOURNAL_STREAM are those of
 * the open descriptor.
 */
#include "app/ControllerLog.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace quillmark {
namespace {

std::string_view priorityPrefix(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return "<7>";
        case QtInfoMsg:
            return "<6>";
        case QtWarningMsg:
            return "<4>";
        case QtCriticalMsg:
            return "<3>";
        case QtFatalMsg:
            return "<2>";
    }
    return "<6>";
}

template <class Number>
bool parseNumber(std::string_view text, Number& number) {
    // from_chars stops at the first character that is no digit, so the end check turns down "12x"
    // instead of reading it as 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool standardErrorIsJournal() {
    const char* journalStream = std::getenv("JOURNAL_STREAM");
    return journalStream != nullptr && isJournalStream(journalStream, STDERR_FILENO);
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Worked out at the first message and kept, so a later change of JOURNAL_STREAM or of the
    // descriptor goes unnoticed.
    static const bool journal = standardErrorIsJournal();
    const std::string text = logText(type, context.category ? context.category : "default",
                                     message.toStdString(), journal);
    // write may take only part of the text, so each turn resumes after the bytes already written.
    for (std::size_t written = 0; written < text.size();) {
        const auto count = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

Q_LOGGING_CATEGORY(controllerLog, "quillmark.controller", QtInfoMsg)

bool isJournalStream(std::string_view journalStream, int fd) {
    const auto colon = journalStream.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    unsigned long long device = 0;
    unsigned long long inode = 0;
    struct stat status {};
    // Inode numbers are unique only within one device, so both numbers have to match.
    return parseNumber(journalStream.substr(0, colon), device) &&
           parseNumber(journalStream.substr(colon + 1), inode) && ::fstat(fd, &status) == 0 &&
           static_cast<unsigned long long>(status.st_dev) == device &&
           static_cast<unsigned long long>(status.st_ino) == inode;
}

std::string logText(QtMsgType type, std::string_view category, std::string_view message,
                    bool journal) {
    std::string text;
    std::string_view rest = message;
    // Runs at least once, so an empty message still gives a line. A closing newline adds no empty
    // one: "a\nb\n" in category "x" gives "x: a\nx: b\n".
    do {
        const auto end = rest.find('\n');
        if (journal) {
            text += priorityPrefix(type);
        }
        if (category != "default") {
            text.append(category).append(": ");
        }
        text.append(rest.substr(0, end)).push_back('\n');
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    } while (!rest.empty());
    return text;
}

void installLogHandler() {
    qInstallMessageHandler(writeMessage);
}

}  // namespace quillmark
