// quillmark-read: the reading engine on the command line.
//
//   quillmark-read [FILE]             the full-screen reader on the terminal
//   quillmark-read --explain [...]    the pause plan as a table
//   quillmark-read --json [...]       what the reading engine makes of a text, as JSON
//
// Reads FILE, or standard input when no file (or "-") is given. Exit status 1 when there is
// nothing to read or no terminal to read on, 2 for a command line it cannot use or a file it
// cannot read; a reader ended by a signal ends by that signal, once the terminal is restored.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

#include "documents/Document.hpp"
#include "platform/DocumentFile.hpp"
#include "platform/SignalPipe.hpp"
#include "platform/factory/TerminalPlatform.hpp"
#include "platform/qt/Translations.hpp"
#include "shell/NoticeTexts.hpp"
#include "shell/Preferences.hpp"
#include "shell/ReadingPositions.hpp"
#include "tools/quillmark-read/DocumentThread.hpp"
#include "tools/quillmark-read/ExplainReport.hpp"
#include "tools/quillmark-read/JsonReport.hpp"
#include "tools/quillmark-read/ReadOptions.hpp"
#include "tools/quillmark-read/TerminalReader.hpp"
#include "tools/quillmark-read/TerminalSession.hpp"

namespace {

/// `text`, marked for the catalogues with QT_TRANSLATE_NOOP, in the user's language.
std::string translated(const char* text) {
    return QCoreApplication::translate("quillmark-read", text).toStdString();
}

constexpr int runFailure = 1;
constexpr int usageFailure = 2;

// The command line's texts, marked for the catalogues.
constexpr const char* usage =
    QT_TRANSLATE_NOOP("quillmark-read",
                      "usage: quillmark-read [FILE]\n"
                      "       quillmark-read --explain [READING OPTIONS] [FILE]\n"
                      "       quillmark-read --json [READING OPTIONS] [FILE]");

constexpr const char* help = QT_TRANSLATE_NOOP(
    "quillmark-read",
    "Reads FILE, or standard input when there is no FILE or it is \"-\": plain text (UTF-8,\n"
    "or UTF-16 with a byte-order mark), Markdown (.md), HTML or XHTML, EPUB or PDF. The\n"
    "headings, paragraphs and list items of a document's markup drive its pauses.\n"
    "\n"
    "Without --explain or --json, shows the text one word (or a few) at a time on the\n"
    "terminal, the focus letter of every frame in red on one column, with the settings of\n"
    "Quillmark's preferences ($XDG_CONFIG_HOME/quillmark/defaults.json). Keys, read from\n"
    "the terminal also when the text comes from standard input:\n"
    "  Space          pause or play; replay once the reading is done\n"
    "  Return         replay from the start\n"
    "  Left, Right    back to the start of the sentence, or on to the next one\n"
    "  Shift+Left, Shift+Right   back or on by one frame\n"
    "  (a long reading opened again offers to resume: Space resumes, Return starts over)\n"
    "  Up, Down       25 words per minute faster or slower, kept in the preferences\n"
    "  Escape, q      close\n"
    "\n"
    "  --explain      every pause candidate of the reading's pause plan: its reason, what it\n"
    "                 proposed and was granted or why it was skipped; and the pause budget\n"
    "  --json         what the reading engine makes of the text, as JSON\n"
    "  --help         this help\n"
    "  --version      the version\n"
    "\n"
    "Reading options, for --explain and --json (which read no preferences, only the\n"
    "defaults and these):\n"
    "  --wpm N                speed, words per minute (kept within 100 to 1000)\n"
    "  --chunk-size N         words per frame, 1 or more\n"
    "  --mode M               smart pauses: off, light, balanced or deep\n"
    "  --pause-strength S     punctuation pauses: light, normal or strong\n"
    "\n"
    "Exit status: 0 when done, 1 when the input is not text (binary data, UTF-16 without\n"
    "a byte-order mark), is a document that cannot be read (a locked PDF, a damaged or\n"
    "too large book), has nothing to read or there is no terminal, 2 for a command\n"
    "line it cannot use or a file it cannot read.");

/// Reads the whole file (standard input when `path` is null) into `out`, stopping one byte past
/// the most a document may hold; false with errno set when it cannot be read. Any file that
/// opens is read, so that a pipe (`quillmark-read <(command)`) works.
bool readAll(const char* path, std::string& out) {
    const quillmark::UniqueFd opened(path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1);
    if (path && !opened) {
        return false;
    }
    return quillmark::readUpTo(path ? opened.get() : STDIN_FILENO, quillmark::maxDocumentBytes,
                               out);
}

/// The absolute form of the file's path ("" for standard input), as the desktop program names
/// the same file.
std::string absolutePath(const std::optional<std::string>& file) {
    if (!file || *file == "-") {
        return {};
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*file, error);
    return error ? *file : absolute.lexically_normal().string();
}

int fail(const std::string& message, int status) {
    std::cerr << "quillmark-read: " << message << "\n";
    if (status == usageFailure) {
        std::cerr << translated(usage) << "\n"
                  << translated(
                         QT_TRANSLATE_NOOP("quillmark-read", "Try quillmark-read --help for more."))
                  << "\n";
    }
    return status;
}

/// The full-screen reader on the controlling terminal, for the document in `bytes` (its format
/// told from `fileName`): a long document's opening is read while the rest is extracted.
/// `identity` names the reading for its remembered position.
int readOnTerminal(std::string bytes, const std::string& fileName, const std::string& source,
                   const quillmark::ReadingIdentity& identity) {
    quillmark::TerminalPlatform platform;
    quillmark::registerPreferenceDefaults(platform.preferences());
    const quillmark::ReadingPreferences preferences =
        quillmark::readReadingPreferences(platform.preferences());
    quillmark::DocumentThread document(std::move(bytes), fileName, identity, preferences);
    std::optional<quillmark::DocumentStep> first = document.wait();
    if (const auto* error = std::get_if<quillmark::DocumentError>(&first->outcome)) {
        return fail(quillmark::noticeText(error->message), runFailure);
    }
    auto& reading = std::get<quillmark::Reading>(first->outcome);
    if (reading.frames.empty()) {
        return fail(QCoreApplication::translate("quillmark-read", "%1 has nothing to read")
                        .arg(QString::fromStdString(source))
                        .toStdString(),
                    runFailure);
    }
    if (first->notice) {
        std::cerr << "quillmark-read: " << quillmark::noticeText(*first->notice) << "\n";
    }
    quillmark::TerminalReader reader(preferences, platform.preferences(), platform.eventLoop());
    quillmark::offerStoredPosition(reader.player(), platform.positions(), identity);
    if (first->share < 1.0) {
        reader.player().completeOpening(std::move(reading), first->share);
    } else {
        reader.player().complete(std::move(reading));
    }
    // The rest of a long document, or why it cannot be read after all, which ends the reading.
    std::optional<std::string> restError;
    const quillmark::FdWatch rest = platform.eventLoop().whenReadable(document.fd(), [&] {
        while (std::optional<quillmark::DocumentStep> step = document.take()) {
            if (auto* whole = std::get_if<quillmark::Reading>(&step->outcome)) {
                reader.player().complete(std::move(*whole));
            } else if (const auto* error = std::get_if<quillmark::DocumentError>(&step->outcome)) {
                restError = quillmark::noticeText(error->message);
                reader.close();
            }
        }
    });
    // The terminal itself, so that keys reach the reader when the text is standard input.
    quillmark::UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty) {
        return fail(QCoreApplication::translate(
                        "quillmark-read",
                        "no terminal to read on (/dev/tty: %1); --explain and --json need none")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)))
                        .toStdString(),
                    runFailure);
    }
    quillmark::ReaderEnd end;
    {
        quillmark::SignalPipe signals(
            {SIGWINCH, SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT});
        const auto session = quillmark::TerminalSession::start(std::move(tty));
        if (!session) {
            return fail(
                QCoreApplication::translate("quillmark-read", "/dev/tty is not a terminal: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)))
                    .toStdString(),
                runFailure);
        }
        end = reader.run(*session, signals);
    }  // the terminal is restored first, then the signals' previous actions
    if (const std::error_code error =
            quillmark::keepPosition(reader.player(), platform.positions(), identity)) {
        std::cerr << "quillmark-read: "
                  << QCoreApplication::translate("quillmark-read",
                                                 "the reading's position cannot be kept: %1")
                         .arg(QString::fromStdString(error.message()))
                         .toStdString()
                  << "\n";
    }
    if (restError) {
        return fail(*restError, runFailure);
    }
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
        return 128 + end.signal;
    }
    return 0;
}

int readMain(int argc, char** argv) {
    const auto parsed =
        quillmark::parseReadOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<quillmark::UsageError>(&parsed)) {
        return fail(error->message, usageFailure);
    }
    const auto& options = std::get<quillmark::ReadOptions>(parsed);
    if (options.mode == quillmark::ReadMode::version) {
        std::cout << "quillmark-read " << QUILLMARK_VERSION << "\n";
        return 0;
    }
    if (options.mode == quillmark::ReadMode::help) {
        std::cout << translated(usage) << "\n\n" << translated(help) << "\n";
        return 0;
    }

    std::string text;
    const std::string source =
        options.file.value_or(translated(QT_TRANSLATE_NOOP("quillmark-read", "standard input")));
    if (!readAll(options.file ? options.file->c_str() : nullptr, text)) {
        return fail(
            QCoreApplication::translate("quillmark-read", "cannot read %1: %2")
                .arg(QString::fromStdString(source), QString::fromLocal8Bit(std::strerror(errno)))
                .toStdString(),
            usageFailure);
    }
    if (options.mode == quillmark::ReadMode::terminal) {
        // A file is known by its bytes, as the desktop program knows it; standard input too.
        const quillmark::ReadingIdentity identity =
            quillmark::readingIdentity(text, absolutePath(options.file));
        return readOnTerminal(std::move(text), options.file.value_or(""), source, identity);
    }
    auto extraction = quillmark::extractDocument(text, options.file.value_or(""));
    text = {};
    if (const auto* error = std::get_if<quillmark::DocumentError>(&extraction)) {
        return fail(quillmark::noticeText(error->message), runFailure);
    }
    const auto& document = std::get<quillmark::Document>(extraction);
    if (document.notice) {
        std::cerr << "quillmark-read: " << quillmark::noticeText(*document.notice) << "\n";
    }
    if (options.mode == quillmark::ReadMode::json) {
        quillmark::writeJsonReport(document.text, options, stdout, document.structure);
    } else {
        std::cout << quillmark::explainReport(document.text, options, document.structure);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // For the translation catalogues only: no Qt event loop runs. Qt takes the user's locale
    // for everything; the reports keep the C locale's numbers.
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const auto translations = quillmark::installUserTranslations();
    // Caught only so that the stack unwinds and the terminal session puts the terminal back
    // (an exception that nothing catches may skip that); it still ends the program as one would.
    try {
        return readMain(argc, argv);
    } catch (...) {
        std::terminate();
    }
}
