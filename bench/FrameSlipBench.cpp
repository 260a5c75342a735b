// How far from its schedule each frame comes in a reading on Qt's real event loop
// (makeGuiEventLoop), with the reader view repainting on the offscreen platform as it does on
// screen, in the suite "slip", at 1000 and at 300 wpm. A frame's planned onset is the end of the
// lead-in plus the durations of every frame before it; its slip is its onset minus that, reported
// as the counters slip_median_ms and slip_p99_ms, and drift_ms is the slip of the last frame. The
// baseline is a chain of clock_nanosleep waits on absolute deadlines (TIMER_ABSTIME) of the same
// durations, with no event loop at all: the floor the machine gives.
//
// The reading lasts 2 s, or 30 s when QUILLMARK_BENCH_FULL is set (the figures of the README);
// the arguments of each name are the speed and the length in seconds.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/CorpusWords.hpp"
#include "engine/Player.hpp"
#include "platform/GuiEventLoop.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the clock clock_nanosleep waits on

constexpr std::chrono::milliseconds leadIn{700};

/// Enough words for the longest reading at the highest speed.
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
    void add(Clock::time_point onset, Clock::time_point planned) {
        slips_.push_back(milliseconds(onset - planned));
    }

    void report(benchmark::State& state) {
        const double last = slips_.empty() ? 0.0 : slips_.back();
        std::sort(slips_.begin(), slips_.end());
        const auto at = [&](double quantile) {
            return slips_.empty() ? 0.0
                                  : slips_[static_cast<std::size_t>(
                                        quantile * static_cast<double>(slips_.size() - 1))];
        };
        state.counters["slip_median_ms"] = at(0.5);
        state.counters["slip_p99_ms"] = at(0.99);
        state.counters["drift_ms"] = last;
        state.counters["frames"] = static_cast<double>(slips_.size());
    }

  private:
    std::vector<double> slips_;
};

/// A player of the benchmark's text at `wpm` on `scheduler`.
std::unique_ptr<Player> makeReading(std::int64_t wpm, Scheduler& scheduler,
                                    const TextMeasurer& measurer) {
    return std::make_unique<Player>(text(), wpm, 1, SmartPauseMode::balanced, false, 1.0, scheduler,
                                    measurer);
}

void sleepUntil(Clock::time_point deadline) {
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec wake{};
    wake.tv_sec = static_cast<time_t>(seconds.count());
    wake.tv_nsec = static_cast<long>(std::chrono::nanoseconds(since - seconds).count());
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) != 0) {
    }
}

void baseline(benchmark::State& state, std::int64_t wpm, std::chrono::seconds seconds) {
    const std::unique_ptr<EventLoop> loop = makeGuiEventLoop();
    const QtTextMeasurer measurer;
    const std::unique_ptr<Player> plan = makeReading(wpm, *loop, measurer);
    for (auto _ : state) {
        Slips slips;
        const Clock::time_point end = Clock::now() + seconds;
        Clock::time_point planned = Clock::now() + leadIn;
        for (std::int64_t index = 0; planned < end; ++index) {
            sleepUntil(planned);
            slips.add(Clock::now(), planned);
            planned += std::chrono::milliseconds{plan->frameDurationMs(index, false)};
        }
        slips.report(state);
    }
}

/// Runs the event loop for `seconds`.
void runFor(std::chrono::seconds seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void onset(benchmark::State& state, std::int64_t wpm, std::chrono::seconds seconds) {
    for (auto _ : state) {
        const std::unique_ptr<EventLoop> loop = makeGuiEventLoop();
        const QtTextMeasurer measurer;
        const std::unique_ptr<Player> player = makeReading(wpm, *loop, measurer);
        ReaderView view(
            *player, [] {}, [] {});
        view.show();
        Slips slips;
        Clock::time_point planned;
        // Told before each change, as the frame comes: the frame leaving is still the player's.
        player->addObserver([&](const PlayerChange& change) {
            const bool leadInOver = change.field == PlayerField::isCountingDown &&
                                    player->isCountingDown() && !std::get<bool>(change.value);
            if (change.field != PlayerField::frame && !leadInOver) {
                return;
            }
            if (!leadInOver) {
                planned += std::chrono::milliseconds{
                    player->frameDurationMs(player->frame()->index, false)};
            }
            slips.add(Clock::now(), planned);
        });
        planned = Clock::now() + leadIn;
        player->play();
        runFor(seconds);
        player->pause();
        slips.report(state);
    }
}

/// Registers both at both speeds, for the length of reading this run asks for.
[[maybe_unused]] const bool registered = [] {
    const std::chrono::seconds seconds{std::getenv("QUILLMARK_BENCH_FULL") != nullptr ? 30 : 2};
    for (const std::int64_t wpm : {1000, 300}) {
        for (const auto& [name, body] :
             {std::pair{"slip.baseline", &baseline}, std::pair{"slip.onset", &onset}}) {
            const std::string full = std::string(name) + "/" + std::to_string(wpm) + "/" +
                                     std::to_string(seconds.count());
            benchmark::RegisterBenchmark(full.c_str(), body, wpm, seconds)
                ->Iterations(1)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace
}  // namespace quillmark::bench
