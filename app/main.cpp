// quillmark: the desktop program; the settings live in the preferences store. Its options are
// --help, --version and --trigger, which asks the running Quillmark to read the selection, for
// desktops whose own keyboard settings bind the hotkey to a command; a file given reads it, in
// the running Quillmark when there is one.

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/ControllerLog.hpp"
#include "app/QuillmarkApp.hpp"
#include "app/SingleInstance.hpp"
#include "app/TerminationSignals.hpp"
#include "platform/GuiEventLoop.hpp"
#include "platform/factory/Desktop.hpp"
#include "platform/qt/Translations.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "shell/NoticeTexts.hpp"
#include "widgets/TitledWindow.hpp"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void warn(const std::string& message) {
    qCWarning(quillmark::controllerLog, "%s", message.c_str());
}

/// `text` of the command line's messages, in the user's language.
std::string translated(const char* text) {
    return QCoreApplication::translate("quillmark", text).toStdString();
}

// The command line's texts, marked for the catalogues (context "quillmark").
constexpr const char* usage =
    QT_TRANSLATE_NOOP("quillmark", "usage: quillmark [--help | --version | --trigger | FILE]");

constexpr const char* help = QT_TRANSLATE_NOOP(
    "quillmark",
    "Quillmark, a speed reader in the desktop's tray: select text in any application and\n"
    "press the hotkey (Super+Shift+R unless changed in the settings) to read it one word at a\n"
    "time. Starting quillmark again while it runs opens its settings.\n"
    "\n"
    "  --help       this help\n"
    "  --version    the version\n"
    "  --trigger    asks the running Quillmark to read the selection (for a desktop's own\n"
    "               key binding, on Wayland)\n"
    "  FILE         reads the document FILE (text, Markdown, HTML, EPUB or PDF), in the\n"
    "               running Quillmark when one runs\n"
    "\n"
    "The preferences live in $XDG_CONFIG_HOME/quillmark/defaults.json; see quillmark(1).");

/// `--help` and `--version`, answered before anything of the desktop starts (the help in the
/// user's language, from the catalogues alone); none for a command line without them (Qt's own
/// options, like -platform, are Qt's to read).
std::optional<int> answerInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            const QCoreApplication application(argc, argv);
            const auto translations = quillmark::installUserTranslations();
            std::printf("%s\n\n%s\n", translated(usage).c_str(), translated(help).c_str());
            return 0;
        }
        if (argument == "--version") {
            std::printf("quillmark %s\n", QUILLMARK_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

/// For tests, with QUILLMARK_LOG_TIMER_EVENTS set: one line on stderr for every timer event that
/// the main thread handles, so that the wake-ups of an idle Quillmark can be counted.
class TimerEventLog final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            std::fprintf(stderr, "quillmark: timer event for a %s\n",
                         watched->metaObject()->className());
        } else if (event->type() == QEvent::SockAct &&
                   watched->objectName() == QLatin1String(quillmark::guiTimersObjectName)) {
            std::fputs("quillmark: timer event for the scheduler\n", stderr);
        }
        return false;
    }
};

/// The document named on the command line, made absolute against the working folder as
/// quillmark-read names it: the one argument when it is not an option.
std::optional<std::string> documentArgument(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(argv[1], error);
    return error ? std::nullopt : std::optional(path.lexically_normal().string());
}

void cannotRead(const std::string& file, const quillmark::InstanceReply& reply) {
    const std::string said =
        quillmark::filled(QCoreApplication::translate("quillmark", "cannot read %1: %2"), file,
                          translated(reply.error.c_str()));
    std::fprintf(stderr, "quillmark: %s\n", said.c_str());
}

/// `quillmark --trigger`: the running Quillmark's answer to "read-selection", on the terminal.
int trigger(int argc, char** argv) {
    using namespace quillmark;
    const QCoreApplication application(argc, argv);
    const auto translations = installUserTranslations();
    const InstanceReply reply = SingleInstance::ask(
        SingleInstance::sessionPath(), InstanceRequest{std::string(readSelectionVerb), {}});
    if (!reply.ok) {
        const std::string said = filled(
            QCoreApplication::translate("quillmark", "cannot read the selection: %1"), reply.error);
        std::fprintf(stderr, "quillmark: %s\n", said.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmark;
    if (const auto answered = answerInformationOptions(argc, argv)) {
        return *answered;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--trigger") {
        return trigger(argc, argv);
    }
    std::optional<DesktopKind> desktopKind;
    {
        // Before the desktop's QApplication, which takes the platform plugin this chooses; a
        // QCoreApplication of its own for the catalogues, in which it says why there is none.
        const QCoreApplication application(argc, argv);
        const auto translations = installUserTranslations();
        desktopKind = chooseDesktop();
    }
    if (!desktopKind) {
        return 1;
    }
    installLogHandler();
    QApplication qtApplication(argc, argv);
    const auto translations = installUserTranslations();
    TimerEventLog timerEventLog;
    if (isSet("QUILLMARK_LOG_TIMER_EVENTS")) {
        qtApplication.installEventFilter(&timerEventLog);
    }
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setWindowIcon(programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of argv by now.
    const std::optional<std::string> file = documentArgument(argc, argv);
    if (argc > 1 && !file) {
        const bool oneTooMany = argc > 2 && argv[1][0] != '-';
        const std::string said = filled(
            oneTooMany ? QCoreApplication::translate("quillmark", "one file at a time, not %1")
                       : QCoreApplication::translate("quillmark", "unknown option %1"),
            argv[oneTooMany ? 2 : 1]);
        std::fprintf(
            stderr, "quillmark: %s\n%s\n%s\n", said.c_str(), translated(usage).c_str(),
            translated(QT_TRANSLATE_NOOP("quillmark", "Try quillmark --help for more.")).c_str());
        return 2;
    }

    const auto session = SingleInstance::sessionPath();
    const auto instance = SingleInstance::claim(session);
    if (!instance) {
        const InstanceRequest request = file ? InstanceRequest{std::string(readFileVerb), *file}
                                             : InstanceRequest{std::string(showSettingsVerb), {}};
        const InstanceReply reply = SingleInstance::ask(session, request);
        if (reply.ok) {
            return 0;
        }
        if (file) {
            cannotRead(*file, reply);
        } else {
            warn("another Quillmark runs in this session but does not show its settings: " +
                 reply.error);
        }
        return 1;
    }

    Desktop desktop(*desktopKind, warn);
    qCInfo(controllerLog(), "%s", desktop.summary().c_str());
    // The menu's item quits with time to spare; a signal (the session ending, a service
    // manager) wants the program gone within a second.
    QuitCause quitCause = QuitCause::menu;
    TerminationSignals terminationSignals(desktop.eventLoop(), [&quitCause] {
        quitCause = QuitCause::signal;
        QApplication::quit();
    });
    QtTextMeasurer contextMeasurer;
    {
        const Platform platform = desktop.platform();
        QuillmarkApp quillmark(platform, contextMeasurer, [] { QApplication::quit(); });
        if (!instance->listen([&quillmark](const InstanceRequest& request) {
                return quillmark.controller().answer(request);
            })) {
            warn("cannot listen for later starts of Quillmark");
        }
        if (file) {
            // As a later start would ask it: a file that cannot be read is said here too.
            if (const InstanceReply reply =
                    quillmark.controller().answer({std::string(readFileVerb), *file});
                !reply.ok) {
                cannotRead(*file, reply);
            }
        }
        const std::string missingNotice = noticeText(missingServicesNotice);
        if (!desktop.missing().empty() && platform.windowSystem.canShowWithoutFocus()) {
            showNotice(missingNotice, missingServicesSeconds, platform.scheduler,
                       platform.windowSystem);
        } else if (!desktop.missing().empty()) {
            platform.notifications.show(
                {std::string(noticeTag), "Quillmark", missingNotice, {}, {}});
        }
        QApplication::exec();
    }
    // After the controller: a copy under way puts the user's clipboard back as it goes, and
    // what is handed over then is that clipboard.
    desktop.beforeQuit(quitCause);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
