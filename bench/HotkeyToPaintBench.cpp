// From the hotkey's release to the reader panel's first paint, for selections of 300 and of
// 100 000 words, in the suite "hotkey": the controller on Qt's event loop (makeGuiEventLoop) over
// the in-memory desktop, the selection read as the accessibility path reads it, the panel painted
// on the platform that QT_QPA_PLATFORM names (offscreen unless it is set; on a real X server
// with "xcb", as the README's figures are). Each round closes the panel at its first paint and
// waits for the dropped build to end, so that no round runs beside the build of the one before.
// The baseline is an empty widget of the panel's size from its show() to its first paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

#include "app/AppController.hpp"
#include "bench/CorpusWords.hpp"
#include "platform/GuiEventLoop.hpp"
#include "platform/Shortcut.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"
#include "shell/Preferences.hpp"
#include "tests/support/MemoryDesktop.hpp"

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

/// Runs the event loop until every build of `controller`, a dropped one included, has ended;
/// without sleeping, so that the next round starts on a thread as warm as the baseline's.
void awaitBuilds(const AppController& controller) {
    while (controller.building()) {
        QCoreApplication::processEvents();
    }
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

/// The application's controller over the in-memory desktop, on Qt's event loop.
struct Desktop {
    Desktop() {
        QLoggingCategory::setFilterRules(QStringLiteral("quillmark.controller.info=false"));
    }

    const std::unique_ptr<EventLoop> loop = makeGuiEventLoop();
    EventLoop& scheduler = *loop;
    QtTextMeasurer measurer;
    MemoryDesktop memory{scheduler, measurer};
    AppController& controller = memory.controller();
};

void toFirstPaint(benchmark::State& state) {
    Desktop desktop;
    const std::string selection = corpusWords(static_cast<std::size_t>(state.range(0)));
    desktop.memory.accessibility.setSelectedText(selection);
    for (auto _ : state) {
        FirstPaint paint([](QObject* watched) { return dynamic_cast<ReaderView*>(watched); });
        const auto start = Clock::now();
        desktop.memory.shortcuts.trigger(readShortcutName);
        state.SetIterationTime(paint.secondsSince(start));
        desktop.controller.closeReader(false);
        settle();
        awaitBuilds(desktop.controller);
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
