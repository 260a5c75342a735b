// 500 readings opened and closed in one process, as a long day of use: from the hotkey and from
// the clipboard, each shown, played, steered with the keys and closed with Escape. Run under
// LeakSanitizer (the debug build), nothing of ours may leak; and once the first 50 readings have
// warmed the caches, the next 450 must not grow the resident memory by more than 5 MB.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppController.hpp"
#include "engine/ReaderKeyAction.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/Shortcut.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "shell/Preferences.hpp"
#include "tests/support/MemoryDesktop.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t readings = 500;
constexpr std::size_t warmReadings = 50;
constexpr long allowedGrowth = 5L << 20;

const std::array<std::string, 3> texts = {
    "A short reading of a few words. It has two sentences.",
    "Soak tests repeat one thing many times. A leak of a few bytes a reading becomes a leak of "
    "many kilobytes a day; a cache that never stops growing fills the memory.\n\nSo the same "
    "readings run again and again, and the memory is measured as they go.",
    "Quillmark shows one word at a time, the focus letter in red, always at the same spot. Pauses "
    "follow punctuation: commas, full stops; and paragraphs! The speed can change as it reads.",
};

/// The process's resident memory in bytes, from /proc/self/statm.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

/// Drops the offscreen platform's word, once a reading, that it cannot mask or raise windows.
void quietOffscreenPlatform(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (!message.startsWith(QStringLiteral("This plugin does not support"))) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

/// The controller over the in-memory desktop, with an editor in front.
class SoakDesktop {
  public:
    SoakDesktop() {
        QLoggingCategory::setFilterRules(QStringLiteral("quillmark.controller.info=false"));
        qInstallMessageHandler(quietOffscreenPlatform);
        desktop_.updatesConfigured = false;
        desktop_.controller();  // launched: the hotkey is registered
    }

    /// One reading from start to close; false when it did not open.
    bool readOnce(std::size_t index) {
        const std::string& text = texts[index % texts.size()];
        if (index % 2 == 0) {
            desktop_.accessibility.setSelectedText(text);
            desktop_.shortcuts.trigger(readShortcutName);
        } else {
            desktop_.pasteboard.replaceContents({MemoryPasteboard::textItem(text)});
            desktop_.controller().readClipboard();
        }
        scheduler_.advanceBy(0ms);
        if (!desktop_.controller().panel() || !desktop_.controller().panel()->isVisible()) {
            return false;
        }
        runEvents();
        scheduler_.advanceBy(1500ms);  // the lead-in and a few words
        for (const std::uint16_t key :
             {virtualKeyRightArrow, virtualKeyUpArrow, virtualKeyDownArrow, virtualKeySpace}) {
            desktop_.controller().handleKey(KeyDown{key});
            scheduler_.advanceBy(100ms);
        }
        runEvents();
        desktop_.controller().handleKey(KeyDown{virtualKeyEscape});
        runEvents();
        return desktop_.controller().panel() == nullptr;
    }

  private:
    /// Paints, animates and deletes what was left to the event loop.
    static void runEvents() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    VirtualScheduler scheduler_;
    QtTextMeasurer measurer_;
    MemoryDesktop desktop_{scheduler_, measurer_};
};

TEST(ReadingSoak, FiveHundredReadingsLeakNothingAndKeepTheMemoryFlat) {
    SoakDesktop desktop;
    long warm = 0;
    for (std::size_t index = 0; index < readings; ++index) {
        ASSERT_TRUE(desktop.readOnce(index)) << "reading " << index;
        if (index + 1 == warmReadings) {
            warm = residentBytes();
        }
    }
    const long growth = residentBytes() - warm;
    EXPECT_LE(growth, allowedGrowth) << "resident memory grew by " << growth / 1024 << " KB";
}

/// Leaks a player on purpose from inside Qt's event loop, where Qt's own frames are on the stack:
/// run on its own by CTest, which expects LeakSanitizer to report it, so that the suppressions
/// are known to leave leaks of ours visible. (A leaked widget would stay reachable from Qt's list
/// of all widgets; the memory bound above catches those.)
TEST(ReadingSoak, DISABLED_ALeakOfOursIsStillReported) {
    SoakDesktop desktop;
    ASSERT_TRUE(desktop.readOnce(0));
    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    QTimer::singleShot(0, [&] {
        new Player(texts[1], 350, 1, SmartPauseMode::off, false, 1.0, scheduler, measurer);
    });
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace quillmark
