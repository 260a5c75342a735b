// The reading build of a text (tokens, block ends, frames, pause candidates and plan, the whole
// player) and a speed change, beside the fastest plain ICU grapheme-break pass over the same
// text, in the suite "reading"; the whole build of a Chinese text beside the same pass over it,
// in the suite "chinese". The player's run also reports the heap memory a built player holds,
// per byte of its text (held_bytes_per_text_byte).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

#include "bench/Corpus.hpp"
#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "pauses/Blocks.hpp"
#include "pauses/PauseCandidates.hpp"
#include "pauses/PausePlan.hpp"
#include "text/Frames.hpp"
#include "text/Tokens.hpp"

namespace quillmark::bench {
namespace {

/// A generator of texts of at least a size.
using Corpus = std::string (*)(std::size_t);

/// The text of `make` of the benchmark's size, made once.
const std::string& text(benchmark::State& state, Corpus make = corpus) {
    static std::map<std::pair<Corpus, std::int64_t>, std::string> cache;
    auto& entry = cache[{make, state.range(0)}];
    if (entry.empty()) {
        entry = make(static_cast<std::size_t>(state.range(0)));
    }
    return entry;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

/// The baseline: one pass of ICU's character break iterator over the text as UTF-16 (faster
/// than the same pass over a UTF-8 UText), the conversion done outside the timed loop.
void baseline(benchmark::State& state, Corpus make) {
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(text(state, make));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> bi(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    bi->setText(utf16);
    for (auto _ : state) {
        std::int64_t count = 0;
        for (int32_t p = bi->first(); p != icu::BreakIterator::DONE; p = bi->next()) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK_CAPTURE(baseline, mixed, corpus)->Name("reading.baseline")->Apply(sizes);
BENCHMARK_CAPTURE(baseline, chinese, chineseCorpus)
    ->Name("chinese.baseline")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void tokenizeText(benchmark::State& state) {
    const std::string& t = text(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tokenize(t));
    }
}
BENCHMARK(tokenizeText)->Name("reading.tokenize")->Apply(sizes);

void mapBlocks(benchmark::State& state) {
    const std::string& t = text(state);
    const auto tokens = tokenize(t);
    for (auto _ : state) {
        benchmark::DoNotOptimize(blockEnds(tokens));
    }
}
BENCHMARK(mapBlocks)->Name("reading.blocks")->Apply(sizes);

void frames(benchmark::State& state) {
    const std::string& t = text(state);
    const auto tokens = tokenize(t);
    const auto ends = paragraphEndIndices(tokens);
    for (auto _ : state) {
        state.PauseTiming();  // the list keeps its tokens: each round gets a copy, untimed
        TokenList copy = tokens;
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildFrames(std::move(copy), 1, ends));
    }
}
BENCHMARK(frames)->Name("reading.frames")->Apply(sizes);

/// Everything the reading build does before pause planning, as a reading does it.
void textSteps(benchmark::State& state) {
    const std::string& t = text(state);
    for (auto _ : state) {
        auto tokens = tokenize(t);
        const BlockEnds blocks = blockEnds(tokens);
        benchmark::DoNotOptimize(buildFrames(std::move(tokens), 1, blocks.paragraphs));
    }
}
BENCHMARK(textSteps)->Name("reading.textSteps")->Apply(sizes);

/// Detection, resolution and selection of the smart pauses, from the block ends.
void pausePlanning(benchmark::State& state) {
    const std::string& t = text(state);
    const auto tokens = tokenize(t);
    const BlockEnds blocks = blockEnds(tokens);
    for (auto _ : state) {
        const auto resolved = resolveCandidates(detectCandidates(tokens, blocks));
        benchmark::DoNotOptimize(SmartPausePlan(resolved, static_cast<std::int64_t>(tokens.size()),
                                                SmartPauseMode::balanced, 350, 0));
    }
}
BENCHMARK(pausePlanning)->Name("reading.pausePlanning")->Apply(sizes);

/// The whole reading build: the text steps and the pause planning, as a reading does them.
void wholeBuild(benchmark::State& state, Corpus make) {
    const std::string& t = text(state, make);
    for (auto _ : state) {
        auto tokens = tokenize(t);
        const auto count = static_cast<std::int64_t>(tokens.size());
        const BlockEnds blocks = blockEnds(tokens);
        const auto resolved = resolveCandidates(detectCandidates(tokens, blocks));
        benchmark::DoNotOptimize(buildFrames(std::move(tokens), 1, blocks.paragraphs));
        benchmark::DoNotOptimize(SmartPausePlan(resolved, count, SmartPauseMode::balanced, 350, 0));
    }
}
BENCHMARK_CAPTURE(wholeBuild, mixed, corpus)->Name("reading.wholeBuild")->Apply(sizes);
BENCHMARK_CAPTURE(wholeBuild, chinese, chineseCorpus)
    ->Name("chinese.wholeBuild")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void buildPlayer(benchmark::State& state) {
    const std::string& t = text(state);
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    for (auto _ : state) {
        Player player(t, 350, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer);
        benchmark::DoNotOptimize(player.effectiveWpm());
    }
    const auto heapInUse = [] {
        const struct mallinfo2 info = ::mallinfo2();
        return info.uordblks + info.hblkhd;  // small blocks and mapped ones
    };
    const std::size_t before = heapInUse();
    const auto held = std::make_unique<Player>(t, 350, 1, SmartPauseMode::balanced, false, 1.0,
                                               scheduler, measurer);
    const std::size_t after = heapInUse();
    state.counters["held_bytes_per_text_byte"] =
        static_cast<double>(after - before) / static_cast<double>(t.size());
}
BENCHMARK(buildPlayer)->Name("reading.player")->Apply(sizes);

/// One speed step on an open reading: the plan is made again, the totals follow.
void changeSpeed(benchmark::State& state) {
    const std::string& t = text(state);
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    Player player(t, 350, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer);
    std::int64_t step = 25;
    for (auto _ : state) {
        player.changeSpeed(step);
        step = -step;
        benchmark::DoNotOptimize(player.effectiveWpm());
    }
}
BENCHMARK(changeSpeed)->Name("reading.speedChange")->Apply(sizes);

}  // namespace
}  // namespace quillmark::bench
