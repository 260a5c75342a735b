// quillmark: the desktop program; the settings live in the preferences store. Its options are
// --help, --version and --trigger, which asks the running Quillmark to read the selection, for
// desktops whose own keyboard settings bind the hotkey to a command.

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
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
#include "widgets/TitledWindow.hpp"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void warn(const std::string& message) {
    qCWarning(quillmark::controllerLog, "%s", message.c_str());
}

constexpr const char* usage = "usage: quillmark [--help | --version | --trigger]\n";

constexpr const char* help =
    "\n"
    "Quillmark, a speed reader in the desktop's tray: select text in any application and\n"
    "press the hotkey (Super+Shift+R unless changed in the settings) to read it one word at a\n"
    "time. Starting quillmark again while it runs opens its settings.\n"
    "\n"
    "  --help       this help\n"
    "  --version    the version\n"
    "  --trigger    asks the running Quillmark to read the selection (for a desktop's own\n"
    "               key binding, on Wayland)\n"
    "\n"
    "The preferences live in $XDG_CONFIG_HOME/quillmark/defaults.json; see quillmark(1).\n";

/// `--help` and `--version`, answered before anything of the desktop starts; none for a command
/// line without them (Qt's own options, like -platform, are Qt's to read).
std::optional<int> answerInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::fputs(usage, stdout);
            std::fputs(help, stdout);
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

/// `quillmark --trigger`: the running Quillmark's answer to "read-selection", on the terminal.
int trigger(int argc, char** argv) {
    using namespace quillmark;
    const QCoreApplication application(argc, argv);
    const InstanceReply reply = SingleInstance::ask(
        SingleInstance::sessionPath(), InstanceRequest{std::string(readSelectionVerb), {}});
    if (!reply.ok) {
        std::fprintf(stderr, "quillmark: cannot read the selection: %s\n", reply.error.c_str());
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
    const std::optional<DesktopKind> desktopKind = chooseDesktop();
    if (!desktopKind) {
        return 1;
    }
    installLogHandler();
    QApplication qtApplication(argc, argv);
    const auto translations =
        installTranslations(installedTranslationsFolder(), QLocale::system().uiLanguages());
    TimerEventLog timerEventLog;
    if (isSet("QUILLMARK_LOG_TIMER_EVENTS")) {
        qtApplication.installEventFilter(&timerEventLog);
    }
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setWindowIcon(programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    if (QApplication::arguments().size() > 1) {
        std::fprintf(stderr, "quillmark: unknown option %s\n%sTry quillmark --help for more.\n",
                     QApplication::arguments().at(1).toLocal8Bit().constData(), usage);
        return 2;
    }

    const auto session = SingleInstance::sessionPath();
    const auto instance = SingleInstance::claim(session);
    if (!instance) {
        const InstanceReply reply =
            SingleInstance::ask(session, InstanceRequest{std::string(showSettingsVerb), {}});
        if (reply.ok) {
            return 0;
        }
        warn("another Quillmark runs in this session but does not show its settings: " +
             reply.error);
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
        const std::string missingNotice =
            QCoreApplication::translate("Notice", missingServicesNotice.data()).toStdString();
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
