// From the hotkey's release to the reader panel's first paint, for selections of 300 and of
// 100 000 words, in the suite "hotkey": the controller on Qt's event loop (QtScheduler) over the
// in-memory desktop, the selection read as the accessibility path reads it, the panel painted
// on Qt's offscreen platform. The baseline is an empty widget of the panel's size from its
// show() to its first paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

#include "app/AppController.hpp"
#include "app/Preferences.hpp"
#include "app/QtApplication.hpp"
#include "bench/CorpusWords.hpp"
#include "platform/Shortcut.hpp"
#include "platform/memory/MemoryAccessibility.hpp"
#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryKeySynthesizer.hpp"
#include "platform/memory/MemoryLoginItem.hpp"
#include "platform/memory/MemoryPasteboard.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "platform/qt/QtScheduler.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Notes the first paint of a widget that `wanted` picks.
class FirstPaint final : public QObject {
  public:
    explicit FirstPaint(std::function<bool(QObject*)> wanted) : wanted_(std::move(wanted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }

    /// Runs the event loop until the paint; how long it took from `start`.
    double secondsSince(Clock::time_point start) {
        while (!painted_) {
            QCoreApplication::processEvents();
        }
        return std::chrono::duration<double>(paintedAt_ - start).count();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && wanted_(watched)) {
            painted_ = true;
            paintedAt_ = Clock::now();
        }
        return false;
    }

  private:
    std::function<bool(QObject*)> wanted_;
    bool painted_ = false;
    Clock::time_point paintedAt_;
};

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void baseline(benchmark::State& state) {
    for (auto _ : state) {
        QWidget widget;
        widget.setFixedSize(ReaderView::width, ReaderView::height);
        FirstPaint paint([&](QObject* watched) { return watched == &widget; });
        const auto start = Clock::now();
        widget.show();
        state.SetIterationTime(paint.secondsSince(start));
        widget.hide();
        settle();
    }
}
BENCHMARK(baseline)
    ->Name("hotkey.baseline")
    ->Arg(300)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

class NoUpdates final : public UpdateChecker {
  public:
    void start() override {}
    void checkForUpdates() override {}
};

/// The application's controller over the in-memory desktop, on Qt's event loop.
struct Desktop {
    Desktop() {
        QLoggingCategory::setFilterRules(QStringLiteral("quillmark.controller.info=false"));
        workspace.launch(editor);
        workspace.bringToFront(editor.processIdentifier);
        defaults.setBool(hasSeenTourKey, true);
    }

    const RunningApplication editor{4242, "Editor", {"editor", "Editor"}};
    MemoryUserDefaults defaults;
    MemoryPasteboard pasteboard;
    MemoryAccessibility accessibility;
    MemoryKeySynthesizer keys;
    MemoryWorkspace workspace;
    QtApplication application;
    MemoryGlobalShortcuts shortcuts{defaults, [](const std::string&) {}};
    MemoryLoginItem loginItem;
    QtScheduler scheduler;
    QtTextMeasurer measurer;
    AppController controller{Platform{
        defaults, pasteboard, accessibility, keys, workspace, application, shortcuts, loginItem,
        scheduler, measurer, [] { return Updater(std::make_unique<NoUpdates>(), false); }}};
};

void toFirstPaint(benchmark::State& state) {
    Desktop desktop;
    const std::string selection = corpusWords(static_cast<std::size_t>(state.range(0)));
    desktop.accessibility.setSelectedText(selection);
    for (auto _ : state) {
        FirstPaint paint([](QObject* watched) { return dynamic_cast<ReaderView*>(watched); });
        const auto start = Clock::now();
        desktop.shortcuts.trigger(readShortcutName);
        state.SetIterationTime(paint.secondsSince(start));
        desktop.controller.closeReader(false);
        settle();
    }
    state.counters["words"] = static_cast<double>(countWords(selection));
}
BENCHMARK(toFirstPaint)
    ->Name("hotkey.toFirstPaint")
    ->Arg(300)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace quillmark::bench
