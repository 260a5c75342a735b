// One full repaint of the reader view mid-reading in a 100 000-word text, beside the repaint of
// an empty widget of the same size, in the suite "view". In the suite "view-marks", the paint
// of a new frame of a sentence with one letter carrying 10 000 combining marks, beside the same
// sentence with the plain letter. All paint through Qt's offscreen platform into its backing
// store, as a window on screen does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Corpus.hpp"
#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"
#include "text/Frames.hpp"
#include "text/Tokens.hpp"

namespace quillmark::bench {
namespace {

constexpr std::size_t wordsInText = 100'000;

/// The start of the corpus cut after a blank so that the reading has `wordsInText` words, as the
/// player counts them; found by bisection over the blanks.
const std::string& text() {
    static const std::string cut = [] {
        const std::string whole = corpus(2 << 20);
        std::vector<std::size_t> blanks;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (std::isspace(static_cast<unsigned char>(whole[i])) != 0) {
                blanks.push_back(i);
            }
        }
        const auto words = [&](std::size_t blank) {
            return countWordTokens(tokenize(whole.substr(0, blanks[blank])));
        };
        std::size_t low = 0;
        std::size_t high = blanks.size() - 1;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (words(middle) < static_cast<std::int64_t>(wordsInText)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return whole.substr(0, blanks[low]);
    }();
    return cut;
}

/// Shows `widget` and waits until the platform has exposed it: only then does a repaint paint.
void showExposed(QWidget& widget) {
    widget.show();
    while (!widget.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
}

void repaintLoop(benchmark::State& state, QWidget& widget) {
    showExposed(widget);
    widget.repaint();  // the first paint sets up the backing store
    for (auto _ : state) {
        widget.repaint();
    }
}

void baseline(benchmark::State& state) {
    QWidget widget;
    widget.setFixedSize(ReaderView::width, ReaderView::height);
    repaintLoop(state, widget);
}
BENCHMARK(baseline)
    ->Name("view.baseline")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

/// A reading of the text, playing, halfway through, the markers at rest: built once.
struct MidReading {
    MidReading()
        : player(text(), 350, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer) {
        player.play();
        scheduler.advanceBy(std::chrono::milliseconds{700});
        player.jump(static_cast<std::int64_t>(player.frames().size()) / 2);
        showExposed(view);
        view.findChild<QVariantAnimation*>()->setCurrentTime(595);
    }

    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    Player player;
    ReaderView view{player, [] {}, [] {}};
};

void repaint(benchmark::State& state) {
    MidReading reading;
    state.counters["words"] = static_cast<double>(reading.player.wordCount());
    repaintLoop(state, reading.view);
}
BENCHMARK(repaint)
    ->Name("view.repaint")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

/// A short sentence whose fifth word is one letter with `marks` combining acute accents.
std::string sentenceWithMarks(int marks) {
    std::string word = "a";
    for (int i = 0; i < marks; ++i) {
        word += "\u0301";
    }
    return "Read the marked word " + word + " and the words after it.";
}

/// Paints frames 3 and 4 (the marked word) of the sentence in turn, each paint a new frame: both
/// frames' context lines hold the marked word.
void newFramePaints(benchmark::State& state, int marks) {
    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    Player player(sentenceWithMarks(marks), 350, 1, SmartPauseMode::off, false, 1.0, scheduler,
                  measurer);
    ReaderView view{player, [] {}, [] {}};
    showExposed(view);
    view.findChild<QVariantAnimation*>()->setCurrentTime(595);
    view.repaint();
    std::int64_t frame = 3;
    for (auto _ : state) {
        frame = 7 - frame;
        player.jump(frame);
        view.repaint();
    }
}

void plainFrame(benchmark::State& state) {
    newFramePaints(state, 0);
}
BENCHMARK(plainFrame)
    ->Name("view-marks.baseline")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void markedFrame(benchmark::State& state) {
    newFramePaints(state, 10'000);
}
BENCHMARK(markedFrame)
    ->Name("view-marks.repaint")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmark::bench
