// The reading build of a text (tokens, block ends, frames) beside the fastest plain ICU
// grapheme-break pass over the same text, in the suite "reading".

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

#include "bench/Corpus.hpp"
#include "engine/Frames.hpp"
#include "engine/Tokens.hpp"
#include "pauses/Blocks.hpp"

namespace quillmark::bench {
namespace {

const std::string& text(benchmark::State& state) {
    static std::map<std::int64_t, std::string> cache;
    auto& entry = cache[state.range(0)];
    if (entry.empty()) {
        entry = corpus(static_cast<std::size_t>(state.range(0)));
    }
    return entry;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

/// The baseline: one pass of ICU's character break iterator over the text as UTF-16 (faster
/// than the same pass over a UTF-8 UText), the conversion done outside the timed loop.
void baseline(benchmark::State& state) {
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(text(state));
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
BENCHMARK(baseline)->Name("reading.baseline")->Apply(sizes);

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
        benchmark::DoNotOptimize(paragraphEndIndices(t, tokens));
        benchmark::DoNotOptimize(headingEndIndices(t, tokens));
        benchmark::DoNotOptimize(listItemEndIndices(t, tokens));
    }
}
BENCHMARK(mapBlocks)->Name("reading.blocks")->Apply(sizes);

void frames(benchmark::State& state) {
    const std::string& t = text(state);
    const auto tokens = tokenize(t);
    const auto ends = paragraphEndIndices(t, tokens);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildFrames(tokens, 1, ends));
    }
}
BENCHMARK(frames)->Name("reading.frames")->Apply(sizes);

/// Everything the reading build does before pause planning, as a reading does it.
void textSteps(benchmark::State& state) {
    const std::string& t = text(state);
    for (auto _ : state) {
        const auto tokens = tokenize(t);
        auto ends = paragraphEndIndices(t, tokens);
        benchmark::DoNotOptimize(headingEndIndices(t, tokens));
        benchmark::DoNotOptimize(listItemEndIndices(t, tokens));
        benchmark::DoNotOptimize(buildFrames(tokens, 1, ends));
    }
}
BENCHMARK(textSteps)->Name("reading.textSteps")->Apply(sizes);

}  // namespace
}  // namespace quillmark::bench
