// How late each frame comes in a reading at 1000 wpm on Qt's real event loop (makeGuiEventLoop),
// with the reader view repainting on the offscreen platform as it does on screen, in the suite
// "slip": the slip of a frame is its onset minus the onset its wait planned (the previous onset
// plus the previous frame's duration), reported as the counters slip_median_ms and slip_p99_ms;
// drift_ms is how far the last frame came after the whole reading's schedule (the first onset
// plus every duration since), the slips added up. The baseline is a bare chain of precise
// single-shot QTimers with the same durations.
//
// The reading lasts 2 s, or 30 s when QUILLMARK_BENCH_FULL is set (the figures of the README);
// the argument of each name is the length in seconds.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/CorpusWords.hpp"
#include "engine/Player.hpp"
#include "platform/GuiEventLoop.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t wpm = 1000;

/// Enough words for the longest reading at 1000 wpm.
const std::string& text() {
    static const std::string words = corpusWords(1000);
    return words;
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// Slips in milliseconds, and what the benchmark reports of them.
class Slips {
  public:
    /// A frame came at `onset`, planned for `planned` by its wait and for `ideal` by the
    /// schedule of the whole reading (the first onset plus the durations since).
    void add(Clock::time_point onset, Clock::time_point planned, Clock::time_point ideal) {
        slips_.push_back(milliseconds(onset - planned));
        drift_ = milliseconds(onset - ideal);
    }

    void report(benchmark::State& state) {
        std::sort(slips_.begin(), slips_.end());
        const auto at = [&](double quantile) {
            return slips_.empty() ? 0.0
                                  : slips_[static_cast<std::size_t>(
                                        quantile * static_cast<double>(slips_.size() - 1))];
        };
        state.counters["slip_median_ms"] = at(0.5);
        state.counters["slip_p99_ms"] = at(0.99);
        state.counters["drift_ms"] = drift_;
        state.counters["frames"] = static_cast<double>(slips_.size());
    }

  private:
    std::vector<double> slips_;
    double drift_ = 0;
};

/// Runs the event loop for `seconds`.
void runFor(std::chrono::seconds seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void baseline(benchmark::State& state, std::chrono::seconds seconds) {
    const std::unique_ptr<EventLoop> loop = makeGuiEventLoop();
    EventLoop& scheduler = *loop;
    const QtTextMeasurer measurer;
    const Player plan(text(), wpm, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer);
    for (auto _ : state) {
        Slips slips;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        std::int64_t index = 0;
        Clock::time_point planned;
        Clock::time_point ideal = Clock::now();
        const auto arm = [&] {
            const std::chrono::milliseconds duration{plan.frameDurationMs(index++, false)};
            planned = Clock::now() + duration;
            ideal += duration;
            timer.start(duration);
        };
        QObject::connect(&timer, &QTimer::timeout, [&] {
            slips.add(Clock::now(), planned, ideal);
            arm();
        });
        arm();
        runFor(seconds);
        timer.stop();
        slips.report(state);
    }
}

void onset(benchmark::State& state, std::chrono::seconds seconds) {
    for (auto _ : state) {
        const std::unique_ptr<EventLoop> loop = makeGuiEventLoop();
        EventLoop& scheduler = *loop;
        const QtTextMeasurer measurer;
        Player player(text(), wpm, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer);
        ReaderView view(
            player, [] {}, [] {});
        view.show();
        Slips slips;
        std::optional<Clock::time_point> planned;
        Clock::time_point ideal;
        // Told before each change: the frame about to go is still the player's.
        player.addObserver([&](const PlayerChange& change) {
            const bool leadInOver =
                change.field == PlayerField::isCountingDown && !std::get<bool>(change.value);
            if (change.field != PlayerField::frame && !leadInOver) {
                return;
            }
            const auto now = Clock::now();
            if (planned && change.field == PlayerField::frame) {
                slips.add(now, *planned, ideal);
            }
            const std::int64_t leaving = player.frame() ? player.frame()->index : 0;
            const std::int64_t showing = leadInOver ? leaving : leaving + 1;
            const std::chrono::milliseconds duration{player.frameDurationMs(showing, true)};
            planned = now + duration;
            ideal = (leadInOver ? now : ideal) + duration;
        });
        player.play();
        runFor(seconds);
        player.pause();
        slips.report(state);
    }
}

/// Registers both, for the length of reading this run asks for.
[[maybe_unused]] const bool registered = [] {
    const std::chrono::seconds seconds{std::getenv("QUILLMARK_BENCH_FULL") != nullptr ? 30 : 2};
    const std::string length = std::to_string(seconds.count());
    for (const auto& [name, body] :
         {std::pair{"slip.baseline", &baseline}, std::pair{"slip.onset", &onset}}) {
        benchmark::RegisterBenchmark(std::string(name).append("/").append(length).c_str(), body,
                                     seconds)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
}  // namespace quillmark::bench
