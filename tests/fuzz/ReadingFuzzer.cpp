// Feeds arbitrary bytes through the whole reading build (tokens, block ends, frames, pause
// candidates, plan) and a player on virtual time, checking the invariants every step must keep.
//
// Input layout: 12 header bytes, then the text.
//   0: chunk size   1-2: speed   3: smart-pause mode   4: pause strength   5: ease-in
//   6-11: one player operation each (low 3 bits: which; high 5 bits: its argument)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Player.hpp"
#include "engine/PlayerInputs.hpp"
#include "engine/VirtualScheduler.hpp"
#include "pauses/Blocks.hpp"
#include "pauses/PauseCandidates.hpp"
#include "pauses/PausePlan.hpp"
#include "text/Frames.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

constexpr std::size_t headerSize = 12;
// The operations take the end of the header, so headerSize - operationCount, which is 6, is the
// index of their first byte.
constexpr std::size_t operationCount = 6;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Walks the frames in order and holds each one against the one before. Token ranges may not
// overlap, but a gap between them isn't refused here; a gap that swallowed a word is caught by the
// word count at the end.
void checkFrames(const FrameList& frames) {
    const auto tokenCount = static_cast<std::int64_t>(frames.tokens().size());
    std::int64_t words = 0;
    // Starting at -1 lets the first frame begin at token 0.
    std::int64_t previousLast = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame frame = frames[i];
        require(frame.index == static_cast<std::int64_t>(i));
        require(previousLast < frame.firstToken && frame.firstToken <= frame.lastToken);
        require(frame.lastToken < tokenCount);
        require(frame.wordsInFrame >= 1);
        // A frame may end a sentence or a clause, or neither, but not both at once.
        require(!(frame.endsSentence && frame.endsClause));
        require(!frame.text.empty());
        previousLast = frame.lastToken;
        words += frame.wordsInFrame;
    }
    require(words == countWordTokens(frames.tokens()));
}

// Checks the plan against itself: the total against the budget, the lookup table against the list
// of selected pauses, and the sum of their durations against the stated total. Candidates that
// weren't selected must still lie on a token of the text.
void checkPlan(const SmartPausePlan& plan, std::int64_t tokenCount) {
    require(plan.selected.empty() || plan.totalPauseMs <= plan.budgetMs);
    // Two selected pauses on the same boundary would share one entry, so the sizes would differ.
    require(plan.pauseMsByBoundaryIndex.size() == plan.selected.size());
    std::int64_t total = 0;
    for (const PauseCandidate& pause : plan.selected) {
        require(plan.pauseMsByBoundaryIndex.at(pause.tokenBoundaryIndex) == pause.durationMs);
        total += pause.durationMs;
    }
    require(total == plan.totalPauseMs);
    for (const PauseCandidate& candidate : plan.candidates) {
        require(candidate.tokenBoundaryIndex >= 0 && candidate.tokenBoundaryIndex < tokenCount);
    }
}

// Holds in every state of the player, so it is called after construction, after each operation and
// at the end. The scheduler must serve this player alone, since its queue is counted.
void checkPlayer(Player& player, const VirtualScheduler& scheduler) {
    require(player.wpm() >= minWpm && player.wpm() <= maxWpm);
    require(player.progress() >= 0.0 && player.progress() <= 1.0);
    require(player.frame().has_value() == !player.frames().empty());
    // The countdown is a part of playing, so a player that is paused or finished can't be in it.
    require(!player.isCountingDown() || player.isPlaying());
    require(!(player.finished() && player.isPlaying()));
    // Playing keeps exactly one timer queued, in the lead-in as well as on a frame. A second one
    // would move the reading on twice, and one left after a pause would move it while it stands
    // still.
    require(scheduler.pendingCount() == (player.isPlaying() ? 1u : 0u));
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(player.frames().size()); ++i) {
        total += player.frameDurationMs(i, false);
    }
    // The sums are compared without tolerance, so the planned total must come to the same
    // milliseconds as the single frames added up.
    require(total == player.plannedTotalMs());
    if (player.frame()) {
        const Player::Context line = player.context(player.frame()->index);
        require(line.current == player.frame()->text);
    }
}

// Decodes one byte into an operation and an argument from 0 to 31. Byte 82, for example, gives 82
// & 7 = 2, a speed change, and 82 >> 3 = 10, so (10 - 16) * 25 = -150 wpm.
void runOperation(Player& player, VirtualScheduler& scheduler, std::uint8_t byte) {
    const int argument = byte >> 3;
    const auto frameCount = static_cast<std::int64_t>(player.frames().size());
    switch (byte & 7) {
        case 0:
            player.play();
            break;
        case 1:
            // Moves time by 0 to 3007 ms, in steps that aren't a multiple of round frame times.
            scheduler.advanceBy(std::chrono::milliseconds{argument * 97});
            break;
        case 2:
            player.changeSpeed(std::int64_t{argument - 16} * 25);
            break;
        case 3:
            // Gives indices from -1 up to the frame count, so both sides just outside the reading
            // are tried: with 3 frames, -1 to 3. The added 2 also keeps the divisor from being
            // zero when there are no frames.
            player.jump(argument % (frameCount + 2) - 1);
            break;
        case 4:
            player.context(argument % (frameCount + 2) - 1);
            break;
        case 5:
            player.previousSentence();
            break;
        case 6:
            player.nextSentence();
            break;
        default:
            // Only the value 7 gets here; an even argument toggles and an odd one restarts.
            argument % 2 == 0 ? player.togglePlayback() : player.restart();
            break;
    }
}

}  // namespace
}  // namespace quillmark

// NOLINTNEXTLINE(readability-identifier-naming): the entry point libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    if (size < headerSize) {
        return 0;
    }
    const std::int64_t chunkSize = data[0] % 5 - 1;                    // -1..3: clamping too
    const std::int64_t wpm = ((data[1] << 8) | data[2]) % 1300 - 100;  // -100..1199
    const SmartPauseMode mode = allSmartPauseModes()[data[3] % allSmartPauseModes().size()];
    constexpr std::string_view strengths[] = {"light", "normal", "strong", "other"};
    const double rhythmScale = rhythmScaleForPauseStrength(strengths[data[4] % 4]);
    const bool speedRamp = (data[5] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + headerSize,
                                size - headerSize);

    // The stages are run by hand here, to check each one and to compare the results with what the
    // player builds from the same text further down.
    TokenList tokens = tokenize(std::string(text));
    for (const std::string_view token : tokens) {
        require(!token.empty());
    }
    auto ends = paragraphEndIndices(tokens);
    if (!tokens.empty()) {
        std::erase(ends, static_cast<std::int64_t>(tokens.size()) - 1);
    }
    const auto tokenCount = static_cast<std::int64_t>(tokens.size());
    // The speed is clamped here, and the chunk size raised to at least 1 below, because the player
    // gets the raw values and must arrive at the same plan and frames. The plan also needs the
    // tokens before they are moved into the frames.
    const SmartPausePlan plan(resolveCandidates(detectCandidates(tokens)), tokenCount, mode,
                              std::clamp(wpm, minWpm, maxWpm), 0);
    const FrameList frames =
        buildFrames(std::move(tokens), std::max<std::int64_t>(chunkSize, 1), ends);
    checkFrames(frames);
    checkPlan(plan, tokenCount);

    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    Player player(text, wpm, chunkSize, mode, speedRamp, rhythmScale, scheduler, measurer);
    // With both end iterators given, std::equal also fails when the numbers of frames differ.
    require(
        std::equal(player.frames().begin(), player.frames().end(), frames.begin(), frames.end()));
    require(player.plan() == plan);
    checkPlayer(player, scheduler);
    for (std::size_t i = 0; i < operationCount; ++i) {
        runOperation(player, scheduler, data[headerSize - operationCount + i]);
        checkPlayer(player, scheduler);
        // The plan is fetched from the player again after each operation, so whatever the
        // operation did to it is checked too. The token count stays the same, since no operation
        // changes the text.
        checkPlan(player.plan(), tokenCount);
    }
    // Let any playback run to its end: every frame is shown once and the reading finishes.
    if (player.isPlaying()) {
        // A year of virtual time costs no waiting and is meant to outlast any reading. A player
        // that the operations left paused or finished skips this part.
        scheduler.advanceBy(std::chrono::hours{24 * 365});
        require(player.finished() && !player.isPlaying());
        checkPlayer(player, scheduler);
    }
    return 0;
}
