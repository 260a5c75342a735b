/*
 * Plays a reading frame by frame on a scheduler and tells observers of each published change. The
 * reading may come whole, or as an opening with its estimated share of the whole and the rest
 * later; start takes the first arrival and grow the rest. Playback is a chain of single timers:
 * startLoop runs the lead-in, then waitOnFrame times a frame, advances and waits again. Moves to
 * another frame go through jump, which replaces the timer. An open resume offer holds the lead-in
 * back. A change of reading or speed must be followed by replan, on which durations and totals
 * rest.
 */
#include "engine/Player.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/FrameTiming.hpp"
#include "engine/ReaderTexts.hpp"

namespace quillmark {
namespace {

constexpr std::chrono::milliseconds leadInLength{700};
// In the unit that the context measurer returns.
constexpr double contextWidthLimit = 620.0;
constexpr std::string_view ellipsis = "\u2026";

/// `wpm + delta` clamped into the speed bounds, without overflowing for any delta.
std::int64_t clampedWpm(std::int64_t wpm, std::int64_t delta = 0) {
    return std::clamp(wpm + std::clamp(delta, -maxWpm, maxWpm), minWpm, maxWpm);
}

double secondsBetween(MonotonicTime from, MonotonicTime to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

Player::Player(std::string_view text, std::int64_t wpm, std::int64_t chunkSize,
               SmartPauseMode pauseMode, bool speedRamp, double rhythmScale, Scheduler& scheduler,
               const TextMeasurer& contextMeasurer, const std::optional<TextStructure>& structure,
               bool longerWordsStayLonger)
    : Player(
          buildReading(std::string(text), chunkSize, rhythmScale, structure, longerWordsStayLonger),
          wpm, pauseMode, speedRamp, scheduler, contextMeasurer) {}

// Goes through the building state, so a reading that is there at once takes the same path as one
// that arrives later.
Player::Player(Reading reading, std::int64_t wpm, SmartPauseMode pauseMode, bool speedRamp,
               Scheduler& scheduler, const TextMeasurer& contextMeasurer)
    : Player(Building{}, wpm, pauseMode, speedRamp, scheduler, contextMeasurer) {
    complete(std::move(reading));
}

Player::Player(Building building, std::int64_t wpm, SmartPauseMode pauseMode, bool speedRamp,
               Scheduler& scheduler, const TextMeasurer& contextMeasurer)
    : scheduler_(scheduler),
      contextMeasurer_(contextMeasurer),
      wpm_(std::clamp(wpm, minWpm, maxWpm)),
      building_(true),
      leadIn_(std::move(building.leadIn)),
      pauseMode_(pauseMode),
      speedRamp_(speedRamp) {
    // Plans the still empty reading, so the total is 0 and the effective speed equals wpm_ until
    // one arrives.
    replan();
}

// Once the whole reading is in place, a further call does nothing.
void Player::complete(Reading reading) {
    if (building_) {
        start(std::move(reading));
    } else if (partial()) {
        grow(std::move(reading));
    }
}

void Player::completeOpening(Reading opening, double share) {
    if (!building_) {
        return;
    }
    // estimatedFrames and timeLeftMs divide by the share, so it must stay above 0.
    share_ = std::clamp(share, 0.001, 1.0);
    start(std::move(opening));
}

// The order matters: building_ is cleared and the plan made before the offer is settled, since
// that may jump and play. The waiting lead-in comes last, because it stays put while an offer is
// open.
void Player::start(Reading reading) {
    reading_ = std::move(reading);
    building_ = false;
    leadIn_ = leadInText(reading_.frames);
    replan();
    // With no frame to show, an early play is taken back and its lead-in ends.
    if (reading_.frames.empty()) {
        resumeOffer_.reset();
        pause();
        return;
    }
    publish(PlayerField::frame, frame_, std::optional<Frame>(reading_.frames.front()));
    settleResumeOffer();
    endWaitingLeadIn();
}

void Player::grow(Reading whole) {
    // Set first, so that the progress and the offer below are judged against the real length, not
    // the estimate.
    share_ = 1.0;
    reading_ = std::move(whole);
    replan();
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    if (count == 0) {
        publish(PlayerField::frame, frame_, std::optional<Frame>());
        pause();
        return;
    }
    // The frame on screen keeps its place; the one where the opening was cut may hold more
    // words now.
    const std::int64_t index = frame_ ? std::min(frame_->index, count - 1) : 0;
    publish(PlayerField::frame, frame_,
            std::optional<Frame>(reading_.frames[static_cast<std::size_t>(index)]));
    publish(PlayerField::progress, progress_, progressAt(index));
    settleResumeOffer();
    // The reader had reached the end of the opening. The flag is cleared before waitOnFrame, which
    // does nothing while it is set; advance shows the next frame or finishes if the rest brought
    // none.
    if (std::exchange(waitingForRest_, false)) {
        if (isPlaying_) {
            advance();
            waitOnFrame(scheduler_.now());
        }
        return;
    }
    // The offer may just have been dropped as out of range, and then the lead-in that waited for
    // its answer must end here. A frame timer that is still running is left alone.
    endWaitingLeadIn();
}

// The lead-in's timer does not set itself again when it fires during building or an open offer.
// Playing with no timer pending is the sign of that, and this starts the first frame in its place.
void Player::endWaitingLeadIn() {
    if (!isPlaying_ || loopTimer_.pending() || resumeOffer_) {
        return;  // paused, or the lead-in still runs (or waits on the offer) and ends later
    }
    if (isCountingDown_) {
        publish(PlayerField::isCountingDown, isCountingDown_, false);
    }
    waitOnFrame(scheduler_.now());
}

void Player::settleResumeOffer() {
    if (!resumeOffer_) {
        return;
    }
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    // An offer past the end is dropped only when the length is final: with an opening of 500
    // frames, an offer of frame 800 stays open for the rest.
    if (*resumeOffer_ <= 0 || (!partial() && *resumeOffer_ >= count)) {
        resumeOffer_.reset();
        resumeTaken_ = false;
    } else if (resumeTaken_ && *resumeOffer_ < count) {
        resumeTaken_ = false;
        jump(*resumeOffer_);
        play();
    }
}

// An opening of 500 frames with a share of 0.25 stands for 2000 frames, so frame 400 shows a
// progress of 0.2.
double Player::estimatedFrames() const {
    return static_cast<double>(reading_.frames.size()) / share_;
}

double Player::progressAt(std::int64_t index) const {
    if (reading_.frames.empty()) {
        return 0.0;
    }
    // While the rest is extracted the estimate may fall short: the end is never shown early.
    return std::clamp(static_cast<double>(index) / estimatedFrames(), 0.0, partial() ? 0.99 : 1.0);
}

// Observers hear of the change before the member is set, so during the call the member still holds
// the old value and the change carries the new one. There is no comparison, so an equal value is
// published too.
template <typename T>
void Player::publish(PlayerField field, T& member, T value) {
    notify(PlayerChange{field, PlayerChange::Value(std::in_place_type<T>, value)});
    member = std::move(value);
}

void Player::notify(const PlayerChange& change) {
    // Counts nested notifications, since an observer may cause another change. Only the outermost
    // one clears out removed observers, when no loop runs over the list.
    ++notifying_;
    // Observers added during the notification wait for the next one.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (observers_[i].observer) {
            observers_[i].observer(change);
        }
    }
    if (--notifying_ == 0) {
        std::erase_if(observers_, [](const ObserverEntry& entry) { return !entry.observer; });
    }
}

Player::ObserverToken Player::addObserver(Observer observer) {
    const ObserverToken token = nextObserverToken_++;
    observers_.push_back({token, std::move(observer)});
    return token;
}

void Player::removeObserver(ObserverToken token) {
    const auto entry = std::ranges::find(observers_, token, &ObserverEntry::token);
    if (entry == observers_.end()) {
        return;
    }
    // Erasing during a notification would shift the entries under the running loop, so the entry
    // is only emptied and notify drops it later.
    if (notifying_ > 0) {
        entry->observer = nullptr;
    } else {
        observers_.erase(entry);
    }
}

void Player::setOnWpmChange(std::function<void(std::int64_t)> onWpmChange) {
    onWpmChange_ = std::move(onWpmChange);
}

// The finished stretches of playing plus the running one, the lead-in included, as play sets the
// start before it.
double Player::readingTimeSeconds() const {
    return elapsed_ + (playStartedAt_ ? secondsBetween(*playStartedAt_, scheduler_.now()) : 0.0);
}

void Player::play() {
    // Playing is allowed without a frame while the reading is built: the lead-in then waits for
    // it. A finished reading needs a jump or restart first.
    if (finished_ || (!frame_ && !building_) || isPlaying_) {
        return;
    }
    publish(PlayerField::isPlaying, isPlaying_, true);
    // Set before the loop starts, because the first frame's ease-in stretch is taken from the
    // reading time.
    playStartedAt_ = scheduler_.now();
    startLoop();
}

// What was left of the frame's time is not kept: the next play shows the frame for its full
// duration. hasStarted_ stays set, so that play has no second lead-in.
void Player::pause() {
    if (!isPlaying_) {
        return;
    }
    publish(PlayerField::isPlaying, isPlaying_, false);
    publish(PlayerField::isCountingDown, isCountingDown_, false);
    loopTimer_.cancel();
    if (playStartedAt_) {
        elapsed_ += secondsBetween(*playStartedAt_, scheduler_.now());
        playStartedAt_.reset();
    }
}

// Each step prepares the next: pause adds to elapsed_, so the reset follows it; jump clears
// finished_, which would make play return; and the cleared hasStarted_ gives play a new lead-in
// and ease-in.
void Player::restart() {
    pause();
    elapsed_ = 0.0;
    hasStarted_ = false;
    jump(0);
    play();
}

void Player::togglePlayback() {
    if (finished_) {
        restart();
    } else if (isPlaying_) {
        pause();
    } else {
        play();
    }
}

// An index outside the frames that are there is ignored. A successful jump also answers a resume
// offer and ends the wait for the rest.
void Player::jump(std::int64_t index) {
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    if (index < 0 || index >= count) {
        return;
    }
    resumeOffer_.reset();
    resumeTaken_ = false;
    waitingForRest_ = false;
    publish(PlayerField::frame, frame_,
            std::optional<Frame>(reading_.frames[static_cast<std::size_t>(index)]));
    publish(PlayerField::finished, finished_, false);
    publish(PlayerField::progress, progress_, progressAt(index));
    // Without a new loop, the old frame's timer would cut the new frame short.
    if (isPlaying_) {
        startLoop();
    }
}

void Player::advance() {
    if (!frame_) {
        return;
    }
    const std::int64_t next = frame_->index + 1;
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    if (next >= count && partial()) {
        waitingForRest_ = true;  // the frame stays until the rest of the reading is there
        return;
    }
    // The last frame stays in frame_, so stepping back or rereading the sentence can start from
    // it.
    if (next >= count) {
        publish(PlayerField::finished, finished_, true);
        publish(PlayerField::progress, progress_, 1.0);
        pause();
        return;
    }
    publish(PlayerField::frame, frame_,
            std::optional<Frame>(reading_.frames[static_cast<std::size_t>(next)]));
    publish(PlayerField::progress, progress_, progressAt(next));
}

void Player::startLoop() {
    // Replacing the timer cancels the loop that was running, so at most one is ever alive. A
    // lead-in cut short this way is over: the new loop starts straight on its frame.
    loopTimer_.cancel();
    if (isCountingDown_) {
        publish(PlayerField::isCountingDown, isCountingDown_, false);
    }
    if (hasStarted_) {
        resumeOffer_.reset();  // the reading goes on from where it is
        waitOnFrame(scheduler_.now());
        return;
    }
    hasStarted_ = true;
    publish(PlayerField::isCountingDown, isCountingDown_, true);
    const MonotonicTime leadInEnd = scheduler_.now() + leadInLength;
    // The first frame's onset is the planned end of the lead-in, not the moment the timer wakes,
    // so a late wake-up does not shift the schedule.
    loopTimer_ = scheduler_.at(leadInEnd, [this, leadInEnd] {
        if (building_ || resumeOffer_) {
            return;  // the lead-in goes on until the reading is there and the offer answered
        }
        publish(PlayerField::isCountingDown, isCountingDown_, false);
        waitOnFrame(leadInEnd);
    });
}

void Player::waitOnFrame(MonotonicTime onset) {
    // While waitingForRest_ is set no timer is made; grow or a jump picks the reading up again.
    if (!isPlaying_ || finished_ || !frame_ || waitingForRest_) {
        return;
    }
    // The duration is fixed now: a speed change during the wait times only the next frame.
    const std::chrono::milliseconds duration{frameDurationMs(frame_->index, true)};
    // The frame ends at its planned onset plus its duration, so a late wake-up shortens only
    // the late frame and the reading keeps its schedule. A frame that comes after its planned
    // end (the machine was suspended, or stopped in a debugger) starts a new schedule from now
    // rather than racing through the frames it missed.
    const MonotonicTime now = scheduler_.now();
    // A frame of 200 ms with its onset at 1000 still ends at 1200 if the wake-up comes at 1030. A
    // wake-up at 1250 is past that end, so the frame gets its full 200 ms from there.
    if (now - onset > duration) {
        onset = now;
    }
    const MonotonicTime end = onset + duration;
    loopTimer_ = scheduler_.at(end, [this, end] {
        if (!isPlaying_) {
            return;
        }
        advance();
        // This frame's planned end is the next one's onset, which links the chain. If advance
        // finished or ran out of frames, the call returns without a timer.
        waitOnFrame(end);
    });
}

std::int64_t Player::frameDurationMs(std::int64_t index, bool ramped) const {
    if (index < 0 || index >= static_cast<std::int64_t>(reading_.frames.size())) {
        return 0;
    }
    // Qualified because the member function hides the free function of the same name.
    return quillmark::frameDurationMs(
        reading_.frames.span(static_cast<std::size_t>(index)), wpm_, plan_.pauseMsByBoundaryIndex,
        reading_.rhythmScale, ramped ? rampFactor() : 1.0,
        reading_.wordScales.empty() ? 1.0 : reading_.wordScales[static_cast<std::size_t>(index)]);
}

// Takes an offer only before the reading starts or during the lead-in. While the length is unknown
// the index cannot be judged yet, so settleResumeOffer checks it when frames arrive.
void Player::offerResume(std::int64_t index) {
    const bool inLeadIn = !hasStarted_ || isCountingDown_;
    const bool inReading =
        building_ ||
        (index > 0 && (partial() || index < static_cast<std::int64_t>(reading_.frames.size())));
    if (inLeadIn && inReading) {
        resumeOffer_ = index;
    }
}

void Player::acceptResume() {
    // A copy, because jump resets the offer.
    const std::optional<std::int64_t> index = resumeOffer_;
    if (!index) {
        return;
    }
    if (!building_ && *index < static_cast<std::int64_t>(reading_.frames.size())) {
        jump(*index);
        play();
    } else {
        resumeTaken_ = true;  // the lead-in waits on for the frame
    }
}

// While the reading is built the offer stays open. Afterwards restart begins at frame 0 with a
// fresh lead-in.
void Player::declineResume() {
    if (resumeOffer_ && !building_) {
        resumeOffer_.reset();
        restart();
    }
}

// Needs the sections in ascending order of their first frame. With sections at 10 and 40, frame 39
// gets the first title, 40 the second and 5 an empty one. The view points into reading_ and ends
// with it.
std::string_view Player::sectionTitle(std::int64_t index) const {
    const auto& sections = reading_.sectionFrames;
    const auto after = std::upper_bound(
        sections.begin(), sections.end(), index,
        [](std::int64_t i, const std::pair<std::int64_t, std::string>& s) { return i < s.first; });
    return after == sections.begin() ? std::string_view() : std::prev(after)->second;
}

// Counts the current frame in full, however long it has been shown.
std::int64_t Player::timeLeftMs() const {
    if (finished_ || !frame_) {
        return 0;
    }
    const std::int64_t left = reading_.plannedTotal.msFrom(reading_.frames, frame_->index, wpm_,
                                                           plan_.pauseMsByBoundaryIndex);
    if (!partial()) {
        return left;
    }
    // The rest, estimated at the opening's pace.
    return left + std::llround(static_cast<double>(plannedTotalMs_) * (1 - share_) / share_);
}

void Player::seek(double fraction) {
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    if (count == 0 || std::isnan(fraction)) {
        return;
    }
    // The fraction is of the estimated whole, but only frames already there can be reached: 0.5 of
    // an estimated 2000 is 1000, held to 499 when the opening has 500.
    const auto index =
        std::clamp(static_cast<std::int64_t>(std::clamp(fraction, 0.0, 1.0) * estimatedFrames()),
                   std::int64_t{0}, count - 1);
    jump(sentenceStartAtOrBefore(index));
}

void Player::stepFrames(std::int64_t count) {
    if (!frame_) {
        return;
    }
    const auto last = static_cast<std::int64_t>(reading_.frames.size()) - 1;
    // The step is clamped before the addition, so no count can overflow it.
    const std::int64_t target =
        std::clamp(frame_->index + std::clamp(count, -last, last), std::int64_t{0}, last);
    // At either end nothing happens: a jump to the same frame would restart its time and clear
    // finished_.
    if (target != frame_->index) {
        jump(target);
    }
}

double Player::rampFactor() const {
    return quillmark::rampFactor(speedRamp_, readingTimeSeconds());
}

// Each value builds on the one before: the plan on the speed, the total on the plan, the effective
// speed on the total. A timer already running keeps its end.
void Player::replan() {
    plan_ = SmartPausePlan(reading_.resolvedCandidates,
                           static_cast<std::int64_t>(reading_.frames.tokens().size()), pauseMode_,
                           wpm_, 0);
    plannedTotalMs_ = reading_.plannedTotal.ms(reading_.frames, wpm_, plan_.pauseMsByBoundaryIndex);
    effectiveWpm_ = quillmark::effectiveWpm(reading_.wordCount, plannedTotalMs_, wpm_);
}

void Player::changeSpeed(std::int64_t delta) {
    publish(PlayerField::wpm, wpm_, clampedWpm(wpm_, delta));
    if (onWpmChange_) {
        onWpmChange_(wpm_);
    }
    // Reads wpm_, so it has to come after the new speed is published.
    replan();
}

// Needs an index from 0 up to the frame count, since it looks at the frame before it.
bool Player::isSentenceStart(std::int64_t index) const {
    return index == 0 || reading_.frames.span(static_cast<std::size_t>(index - 1)).endsSentence;
}

std::vector<std::int64_t> Player::sentenceStarts() const {
    std::vector<std::int64_t> starts;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(reading_.frames.size()); ++i) {
        if (isSentenceStart(i)) {
            starts.push_back(i);
        }
    }
    return starts;
}

std::int64_t Player::sentenceStartAtOrBefore(std::int64_t index) const {
    while (index > 0 && !isSentenceStart(index)) {
        --index;
    }
    return std::max<std::int64_t>(index, 0);
}

// Nothing when the index lies in the last sentence that is there; context then takes the frame
// count as the next start.
std::optional<std::int64_t> Player::sentenceStartAfter(std::int64_t index) const {
    for (std::int64_t i = index + 1; i < static_cast<std::int64_t>(reading_.frames.size()); ++i) {
        if (isSentenceStart(i)) {
            return i;
        }
    }
    return std::nullopt;
}

void Player::previousSentence() {
    if (!frame_) {
        return;
    }
    const std::int64_t current = frame_->index;
    std::int64_t target = sentenceStartAtOrBefore(current);
    // With sentences starting at 0, 5 and 9, frame 7 goes to 5 and frame 5 to 0. Once finished, a
    // last frame that is itself a start stays the target, so the last sentence is read again.
    if (!finished_ && target >= current) {
        target = target > 0 ? sentenceStartAtOrBefore(target - 1) : 0;
    }
    jump(target);
}

void Player::nextSentence() {
    if (!frame_) {
        return;
    }
    if (const auto target = sentenceStartAfter(frame_->index)) {
        jump(*target);
    }
}

// Takes in both ends, and gives an empty text when end lies before begin.
std::string Player::joinedTexts(std::int64_t begin, std::int64_t end) const {
    std::string joined;
    for (std::int64_t i = begin; i <= end; ++i) {
        const std::string text = reading_.frames.text(static_cast<std::size_t>(i));
        if (i > begin) {
            joined += separatorBetween(joined, text);
        }
        joined += text;
    }
    return joined;
}

// Splits the line around the frame so that before, current and after joined together read as one
// text. The separators therefore sit in the outer parts, and an ellipsis marks a side where the
// sentence goes on.
Player::Context Player::context(std::int64_t index) {
    const auto count = static_cast<std::int64_t>(reading_.frames.size());
    if (index < 0 || index >= count) {
        return {};
    }
    const std::int64_t first = sentenceStartAtOrBefore(index);
    const std::int64_t last = sentenceStartAfter(index).value_or(count) - 1;
    const auto [pieceBegin, pieceLast] = contextPiece(index, first, last);

    Context line;
    if (pieceBegin > first) {
        line.before = ellipsis;
    }
    line.current = reading_.frames.text(static_cast<std::size_t>(index));
    if (pieceBegin < index) {
        const std::string before = joinedTexts(pieceBegin, index - 1);
        line.before += before;
        line.before += separatorBetween(before, line.current);
    }
    if (index < pieceLast) {
        const std::string after = joinedTexts(index + 1, pieceLast);
        line.after = std::string(separatorBetween(line.current, after)) + after;
    }
    if (pieceLast < last) {
        line.after += ellipsis;
    }
    return line;
}

// Cuts the sentence into fixed pieces, so the line stands still while the current frame moves
// through it. The starts are kept for one sentence and found only as far as needed. If a sentence
// from 10 to 29 has pieces at 10 and 18, frame 15 gives 10 to 17 and frame 20 gives 18 to 29.
std::pair<std::int64_t, std::int64_t> Player::contextPiece(std::int64_t index, std::int64_t first,
                                                           std::int64_t last) {
    ContextPieces pieces{first, {first}, false};
    if (contextPieces_ && contextPieces_->sentenceStart == first) {
        pieces = std::move(*contextPieces_);
    }
    // The last start belongs to a piece whose end is not known yet. The loop ends with a start
    // beyond the index or with the sentence complete.
    while (!pieces.complete && index >= pieces.starts.back()) {
        const std::int64_t end = pieceEnd(pieces.starts.back(), first, last);
        if (end >= last) {
            pieces.complete = true;
        } else {
            pieces.starts.push_back(end + 1);
        }
    }
    contextPieces_ = std::move(pieces);

    const auto& starts = contextPieces_->starts;
    const auto next = std::ranges::upper_bound(starts, index);
    const std::int64_t begin = *(next - 1);
    // With no later start the sentence is complete, so this piece runs to its last frame.
    return {begin, next != starts.end() ? *next - 1 : last};
}

// Takes as many frames as fit, but at least one even if it is too wide, so contextPiece moves
// forward each time.
std::int64_t Player::pieceEnd(std::int64_t begin, std::int64_t first, std::int64_t last) const {
    const std::string prefix(begin > first ? ellipsis : "");
    const auto fits = [&](const std::string& line) {
        return contextMeasurer_.width(line) <= contextWidthLimit;
    };
    std::int64_t end = begin;
    std::string line = prefix + reading_.frames.text(static_cast<std::size_t>(begin));
    const auto extended = [&](std::int64_t next) {
        const std::string text = reading_.frames.text(static_cast<std::size_t>(next));
        return line + std::string(separatorBetween(line, text)) + text;
    };
    // The closing ellipsis is left out here, so a sentence whose rest fits as it stands is not cut
    // for it.
    while (end < last && fits(extended(end + 1))) {
        line = extended(++end);
    }
    // The piece stops before the sentence does and needs an ellipsis, so frames are given back
    // until there is room for it.
    if (begin < end && end < last) {
        while (end > begin && !fits(prefix + joinedTexts(begin, end) + std::string(ellipsis))) {
            --end;
        }
    }
    return end;
}

}  // namespace quillmark
