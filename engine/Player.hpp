#pragma once

// The engine of one reading: the text's tokens, frames and smart-pause plan, the published state
// that the reader view draws, and the playback loop (a 700 ms lead-in, then frame after frame,
// each for its own duration on deadlines that do not drift) with navigation, speed changes and
// the context line.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/FrameTiming.hpp"
#include "engine/Reading.hpp"
#include "engine/Scheduler.hpp"
#include "engine/TextMeasurer.hpp"
#include "pauses/PauseCandidates.hpp"
#include "pauses/PausePlan.hpp"
#include "text/Frames.hpp"

namespace quillmark {

/// Bounds of the speed, in words per minute.
inline constexpr std::int64_t minWpm = 100;
inline constexpr std::int64_t maxWpm = 1000;

/// The published fields of a player.
enum class PlayerField { frame, isPlaying, isCountingDown, finished, progress, wpm };

/// A notification sent before a published field changes: which field, and the value it is about
/// to take (`std::optional<Frame>` for frame, bool for the flags, double for progress,
/// std::int64_t for wpm), so that an observer never has to read the stale field.
struct PlayerChange {
    using Value = std::variant<std::optional<Frame>, bool, double, std::int64_t>;
    PlayerField field;
    Value value;
};

/// One reading. Runs on the scheduler's thread only. The scheduler and the measurer must
/// outlive the player; the player owns its loop timer, so no callback outlives the player.
class Player {
  public:
    using Frame = quillmark::Frame;
    using Observer = std::function<void(const PlayerChange&)>;
    using ObserverToken = std::uint64_t;

    /// The three strings of the context line around frame `current`.
    struct Context {
        std::string before;
        std::string current;
        std::string after;

        bool operator==(const Context&) const = default;
    };

    /// The pieces of one sentence that the context line has measured so far.
    struct ContextPieces {
        std::int64_t sentenceStart = 0;
        std::vector<std::int64_t> starts;  ///< frame indices where the pieces begin, ascending
        bool complete = false;             ///< the last piece reaches the end of the sentence
    };

    /// A reading still being built elsewhere, of which only the lead-in's text is known.
    struct Building {
        std::string leadIn;
    };

    /// Builds the reading: `wpm` is clamped into 100..1000 and `chunkSize` raised to at least 1;
    /// `structure` and `longerWordsStayLonger` as `buildReading` takes them. Playback does not
    /// start until `play()`.
    Player(std::string_view text, std::int64_t wpm, std::int64_t chunkSize,
           SmartPauseMode pauseMode, bool speedRamp, double rhythmScale, Scheduler& scheduler,
           const TextMeasurer& contextMeasurer,
           const std::optional<TextStructure>& structure = std::nullopt,
           bool longerWordsStayLonger = false);
    /// Plays a reading already built.
    Player(Reading reading, std::int64_t wpm, SmartPauseMode pauseMode, bool speedRamp,
           Scheduler& scheduler, const TextMeasurer& contextMeasurer);
    /// Plays a reading that `complete` hands over later. Until then it has no frame, shows
    /// `building.leadIn`, and plays only its lead-in, which lasts until the reading comes.
    Player(Building building, std::int64_t wpm, SmartPauseMode pauseMode, bool speedRamp,
           Scheduler& scheduler, const TextMeasurer& contextMeasurer);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() = default;

    // Published fields.
    const std::optional<Frame>& frame() const { return frame_; }
    bool isPlaying() const { return isPlaying_; }
    bool isCountingDown() const { return isCountingDown_; }
    bool finished() const { return finished_; }
    double progress() const { return progress_; }
    std::int64_t wpm() const { return wpm_; }

    // Fixed for the life of the reading, once it is built.
    const FrameList& frames() const { return reading_.frames; }
    const TokenList& tokens() const { return reading_.frames.tokens(); }
    std::int64_t wordCount() const { return reading_.wordCount; }
    SmartPauseMode pauseMode() const { return pauseMode_; }
    bool speedRamp() const { return speedRamp_; }
    double rhythmScale() const { return reading_.rhythmScale; }
    bool longerWordsStayLonger() const { return !reading_.wordScales.empty(); }
    /// The text read, well-formed (ill-formed UTF-8 replaced).
    const std::string& text() const { return reading_.frames.tokens().text(); }
    std::int64_t chunkSize() const { return reading_.chunkSize; }
    const BlockEnds& blocks() const { return reading_.blocks; }
    const std::vector<PauseCandidate>& resolvedCandidates() const {
        return reading_.resolvedCandidates;
    }
    /// What the lead-in shows: the first three frames.
    const std::string& leadIn() const { return leadIn_; }

    /// True until a player made from `Building` is handed its reading.
    bool building() const { return building_; }
    /// Hands a player made from `Building` its reading: the first frame shows, and a lead-in
    /// over while it was built gives way to it at once. A reading without frames stops the
    /// playback. After `completeOpening`, the whole reading takes the opening's place and the
    /// reading goes on where it stands. Nothing once the whole reading is there.
    void complete(Reading reading);
    /// Hands a player made from `Building` the reading of its text's opening, which holds about
    /// `share` (above 0, below 1) of the whole: it plays as `complete` would, until the whole
    /// reading, whose frames begin as the opening's do, comes through `complete`. Meanwhile
    /// the progress, a seek, the time left and an offer to resume count on the estimated
    /// whole, the reading waits on the opening's last frame for the rest, and an offer to
    /// resume past the opening, once taken, waits for the frame it offers.
    void completeOpening(Reading opening, double share);
    /// True while the reading holds only its text's opening.
    bool partial() const { return share_ < 1.0; }
    /// The share of the whole reading that comes before frame `index`, from 0 to 1; estimated
    /// while the reading holds only its opening.
    double progressAt(std::int64_t index) const;

    /// The title of the section that frame `index` belongs to; empty before the first section
    /// and for a text of no sections.
    std::string_view sectionTitle(std::int64_t index) const;

    /// The smart-pause plan at the current speed; replaced on every speed change.
    const SmartPausePlan& plan() const { return plan_; }
    /// Playing seconds of the play stretches that have ended.
    double elapsed() const { return elapsed_; }
    /// When the current play stretch began on the scheduler's clock; none while not playing.
    std::optional<MonotonicTime> playStartedAt() const { return playStartedAt_; }
    /// Whether the lead-in has run since the player was built or last restarted.
    bool hasStarted() const { return hasStarted_; }
    /// Playing time of this reading so far, lead-in included, pauses excluded.
    double readingTimeSeconds() const;

    /// Called with the new speed after every `changeSpeed`, also when the clamp keeps it.
    void setOnWpmChange(std::function<void(std::int64_t)> onWpmChange);

    /// Registers an observer of the published fields; the token removes it.
    ObserverToken addObserver(Observer observer);
    void removeObserver(ObserverToken token);

    /// Starts or resumes playback; nothing when finished, without frames or already playing.
    void play();
    /// Stops playback, keeping the position.
    void pause();
    /// Back to the first frame, playing afresh with the lead-in and the ease-in.
    void restart();
    /// Restarts a finished reading, otherwise pauses or plays.
    void togglePlayback();
    /// Shows frame `index` (ignored outside the frame list); a playing loop times it afresh.
    void jump(std::int64_t index);
    /// Moves to the next frame, or finishes after the last one.
    void advance();

    /// Offers to go on at frame `index`, where an earlier reading of the same text stopped:
    /// until the offer is answered the lead-in lasts, showing it. Ignored once the reading has
    /// gone past its lead-in, or (as soon as the whole reading is there) outside frames 1 to
    /// the last. Moving to another frame withdraws it.
    void offerResume(std::int64_t index);
    /// The frame offered to go on at, while the offer stands.
    const std::optional<std::int64_t>& resumeOffer() const { return resumeOffer_; }
    /// Takes the offer: on at its frame, playing, without the rest of the lead-in; a frame not
    /// built yet is gone on at as soon as it is.
    void acceptResume();
    /// Turns the offer down: the reading starts over, lead-in included.
    void declineResume();

    /// The duration of frame `index` in milliseconds, with the ease-in when `ramped`; 0 outside
    /// the frame list.
    std::int64_t frameDurationMs(std::int64_t index, bool ramped) const;
    /// The current stretch of the word time by the ease-in (1 when it is off).
    double rampFactor() const;
    /// The sum of the frame durations without the ease-in, at the current speed and plan.
    std::int64_t plannedTotalMs() const { return plannedTotalMs_; }
    /// The speed the reader really gets once all pauses are counted.
    std::int64_t effectiveWpm() const { return effectiveWpm_; }
    /// The planned durations of the frame on screen and those after it, without the ease-in;
    /// 0 once finished.
    std::int64_t timeLeftMs() const;

    /// Shows the start of the sentence holding the frame at `fraction` (0 to 1, clamped) of the
    /// reading, as a click on the progress bar asks; a playing loop times it afresh.
    void seek(double fraction);

    /// Frame indices at which a sentence begins: 0 and every frame after a sentence end.
    std::vector<std::int64_t> sentenceStarts() const;
    /// Back to the start of this sentence, or of the previous one when already at a start.
    void previousSentence();
    /// On to the start of the next sentence; nothing in the last sentence.
    void nextSentence();
    /// Back (negative) or on by `count` frames, within the first and the last frame.
    void stepFrames(std::int64_t count);
    /// Changes the speed by `delta` words per minute (clamped into 100..1000), reports it to
    /// `onWpmChange` and replans the smart pauses. The frame on screen keeps its duration.
    void changeSpeed(std::int64_t delta);

    /// The context line around frame `index`: the piece of its sentence that fits the width,
    /// with "…" where the sentence goes on; three empty strings outside the frame list.
    Context context(std::int64_t index);
    /// The context line's cache of measured pieces.
    const std::optional<ContextPieces>& contextPieces() const { return contextPieces_; }
    /// Drops the cache, for when the measurer's widths have changed (a resized terminal), so
    /// that the next context line is measured afresh.
    void clearContextPieces() { contextPieces_.reset(); }

  private:
    template <typename T>
    void publish(PlayerField field, T& member, T value);
    void notify(const PlayerChange& change);

    /// The reading handed over to a player that had none.
    void start(Reading reading);
    /// The whole reading in place of its opening.
    void grow(Reading whole);
    /// The frames the whole reading is estimated to hold.
    double estimatedFrames() const;
    /// Ends a lead-in that only waited for the reading or the offer.
    void endWaitingLeadIn();
    /// Goes on at the offered frame once the offer is taken and the frame is there; drops an
    /// offer outside the whole reading.
    void settleResumeOffer();

    void startLoop();
    /// Shows the frame on screen until `onset` plus its duration, then the next.
    void waitOnFrame(MonotonicTime onset);
    void replan();
    bool isSentenceStart(std::int64_t index) const;
    std::int64_t sentenceStartAtOrBefore(std::int64_t index) const;
    std::optional<std::int64_t> sentenceStartAfter(std::int64_t index) const;
    std::pair<std::int64_t, std::int64_t> contextPiece(std::int64_t index, std::int64_t first,
                                                       std::int64_t last);
    std::int64_t pieceEnd(std::int64_t begin, std::int64_t first, std::int64_t last) const;
    std::string joinedTexts(std::int64_t begin, std::int64_t end) const;

    Scheduler& scheduler_;
    const TextMeasurer& contextMeasurer_;

    std::optional<Frame> frame_;
    bool isPlaying_ = false;
    bool isCountingDown_ = false;
    bool finished_ = false;
    double progress_ = 0.0;
    std::int64_t wpm_;

    Reading reading_;
    bool building_ = false;
    double share_ = 1.0;           ///< of the whole reading that `reading_` holds
    bool waitingForRest_ = false;  ///< playing, on the opening's last frame
    bool resumeTaken_ = false;     ///< the offer is taken, its frame not built yet
    std::string leadIn_;
    SmartPauseMode pauseMode_;
    bool speedRamp_;
    SmartPausePlan plan_;
    std::int64_t plannedTotalMs_ = 0;
    std::int64_t effectiveWpm_ = 0;
    double elapsed_ = 0.0;
    std::optional<MonotonicTime> playStartedAt_;
    bool hasStarted_ = false;
    std::function<void(std::int64_t)> onWpmChange_;
    std::optional<ContextPieces> contextPieces_;
    std::optional<std::int64_t> resumeOffer_;

    struct ObserverEntry {
        ObserverToken token;
        Observer observer;  ///< empty once removed during a notification
    };
    std::vector<ObserverEntry> observers_;
    ObserverToken nextObserverToken_ = 1;
    int notifying_ = 0;

    Timer loopTimer_;  ///< the lead-in or the wait on the frame on screen
};

}  // namespace quillmark
