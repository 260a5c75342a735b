// quillmark: the desktop program. No options; the settings live in the preferences store.

#include <stdlib.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/ControllerLog.hpp"
#include "app/DesktopServices.hpp"
#include "app/QtApplication.hpp"
#include "app/QuillmarkApp.hpp"
#include "app/SingleInstance.hpp"
#include "app/TerminationSignals.hpp"
#include "platform/qt/QtScheduler.hpp"
#include "platform/x11/X11Connection.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "platform/xdg/XdgLoginItem.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/QtTextMeasurer.hpp"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void warn(const std::string& message) {
    qCWarning(quillmark::controllerLog, "%s", message.c_str());
}

/// For tests, with QUILLMARK_LOG_TIMER_EVENTS set: one line on stderr for every timer event that
/// the main thread handles, so that the wake-ups of an idle Quillmark can be counted.
class TimerEventLog final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            std::fprintf(stderr, "quillmark: timer event for a %s\n",
                         watched->metaObject()->className());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmark;
    if (isSet("DISPLAY") && !X11Connection::open()) {
        if (!isSet("WAYLAND_DISPLAY")) {
            std::fprintf(stderr, "quillmark: no X server answers on DISPLAY=%s\n",
                         std::getenv("DISPLAY"));
            return 1;
        }
        ::unsetenv("DISPLAY");  // Qt would give up on it: run on Wayland alone
    }
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fputs(
            "quillmark: no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set); start it from a desktop session\n",
            stderr);
        return 1;
    }
    // The reader's window hints and the X11 services need Qt on the same X server; under Wayland
    // that is XWayland.
    if (isSet("DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    installLogHandler();
    QApplication qtApplication(argc, argv);
    TimerEventLog timerEventLog;
    if (isSet("QUILLMARK_LOG_TIMER_EVENTS")) {
        qtApplication.installEventFilter(&timerEventLog);
    }
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (QApplication::arguments().size() > 1) {
        std::fputs("usage: quillmark (it takes no options)\n", stderr);
        return 2;
    }

    const auto session = SingleInstance::sessionPath();
    const auto instance = SingleInstance::claim(session);
    if (!instance) {
        if (SingleInstance::askToShowSettings(session)) {
            return 0;
        }
        warn("another Quillmark runs in this session but does not answer");
        return 1;
    }

    QtScheduler scheduler;
    TerminationSignals terminationSignals(scheduler, [] { QApplication::quit(); });
    JsonFileDefaults store(defaultsFilePath(), &scheduler, warn);
    DesktopServices desktop(store, warn);
    XdgLoginItem loginItem = XdgLoginItem::forRunningProgram();
    if (const std::error_code error = loginItem.updateLink()) {
        warn("the login item's link cannot be updated: " + error.message());
    }
    QtApplication application;
    QtTextMeasurer contextMeasurer;
    {
        QuillmarkApp quillmark(
            Platform{store, desktop.pasteboard(), desktop.accessibility(), desktop.keySynthesizer(),
                     desktop.workspace(), application, desktop.shortcuts(), loginItem, scheduler,
                     contextMeasurer, [&store] { return Updater(store); }},
            [] { QApplication::quit(); });
        if (!instance->listen([&quillmark] { quillmark.controller().showSettings(); })) {
            warn("cannot listen for later starts of Quillmark");
        }
        if (!desktop.missing().empty()) {
            warn(missingServicesLog(desktop.missing()));
            showNotice(std::string(missingServicesNotice), missingServicesSeconds, scheduler);
        }
        QApplication::exec();
        desktop.saveClipboard();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
