#pragma once

// Getting the text the user has selected in the application in front: the accessibility read
// first, else the copy chord through the pasteboard with the user's contents put back. Also
// the fewest words, counted as the tokenizer counts them (`countWords`), of a text worth a
// reading.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scheduler.hpp"
#include "platform/Accessibility.hpp"
#include "platform/FocusedText.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/Workspace.hpp"
#include "text/Tokens.hpp"

namespace quillmark {

/// How the last capture got its text, or found it too large.
enum class CaptureMethod { none = 0, accessibility = 1, pasteboard = 2, focus = 3 };

/// "none", "accessibility", "pasteboard" or "focus", for the reading log line.
std::string_view logWord(CaptureMethod method);

/// The fewest words of a text that starts a reading.
inline constexpr std::int64_t minimumWords = 3;

/// `text` as it is read: well-formed (each ill-formed sequence read as U+FFFD) and trimmed at
/// both ends.
std::string readableText(std::string text);

/// The text capture. One instance serves the process, so its `lastCaptureMethod` and
/// `promptedForAccessibility` live as long as the program runs. Nothing here logs, so no
/// selected or copied text reaches a log; `lastCaptureWhy` says in fixed words why the paths
/// tried gave no text. The services and the scheduler must outlive it.
class SelectionCapture {
  public:
    using Completion = std::function<void(FetchedText text)>;

    /// The copy path waits for the pasteboard to change in `pollCount` sleeps of this length.
    static constexpr std::chrono::milliseconds pollInterval{50};
    static constexpr int pollCount = 6;

    SelectionCapture(Accessibility& accessibility, Pasteboard& pasteboard, KeySynthesizer& keys,
                     Workspace& workspace, Scheduler& scheduler);
    SelectionCapture(const SelectionCapture&) = delete;
    SelectionCapture& operator=(const SelectionCapture&) = delete;
    /// A copy under way still puts the user's pasteboard back; its completion is not called.
    ~SelectionCapture();

    /// The selected text, `readableText`, when it has at least `minimumWords` words; a long text
    /// whose opening holds them only trimmed at its start, to be made `readableText` where it is
    /// read, so that the capture costs no more for it. Otherwise nothing; too large as soon as
    /// either read finds it so (a selection too large
    /// for the accessibility read gets no copy chord). Sets `lastCaptureMethod` and
    /// `lastCaptureWhy`. `done` is called exactly once: at once when the accessibility read
    /// suffices, otherwise from the scheduler after the copy path. A call while a capture is
    /// under way yields nothing at once.
    void captureSelectedText(Completion done);

    /// After a `captureSelectedText` that found nothing: the selection as `source` reads it now
    /// that a window of ours has the focus, made readable as that capture makes it. Sets
    /// `lastCaptureMethod` (`focus` when it read text) and `lastCaptureWords`, and adds to
    /// `lastCaptureWhy` why this read gave none.
    FetchedText captureFocusedSelection(FocusedText& source);

    /// The focused element's selected text, untrimmed, or nothing, or too large.
    FetchedText accessibilitySelectedText();

    /// The plain text that the copy chord put on the pasteboard, untrimmed, or nothing, or too
    /// large: takes a snapshot of the pasteboard, posts the chord, looks for a change every
    /// `pollInterval` up to `pollCount` times without blocking, reads the text and puts the
    /// snapshot back. Yields nothing, touching nothing, when no keys can be posted on this desktop,
    /// when a terminal emulator is in front,
    /// when the snapshot cannot be completed, or while another copy is under way. The restore
    /// is skipped when the pasteboard did not change, so its owner keeps it. The copied text
    /// is read as the pasteboard reads any text (`Pasteboard::string`): an image copied, or
    /// bytes that are not text, give none.
    void copySelectionViaPasteboard(Completion done);

    /// Requests the system's trust prompt, at most once per run and only while not trusted.
    void requestAccessibilityOnce();

    CaptureMethod lastCaptureMethod() const { return lastCaptureMethod_; }
    /// Why the last capture's paths gave no text, each path that gave none in the order they
    /// were tried ("the selection belongs to another application; nothing copied"); empty
    /// when the first path tried gave the text or found it too large.
    const std::string& lastCaptureWhy() const { return lastCaptureWhy_; }
    /// The words of the text the last capture read, counted up to `minimumWords`
    /// (`countWords`), 0 when it read none.
    std::int64_t lastCaptureWords() const { return lastCaptureWords_; }
    bool promptedForAccessibility() const { return promptedForAccessibility_; }

  private:
    /// The state of a copy under way.
    struct Copy {
        std::vector<PasteboardItem> snapshot;
        std::int64_t changeCount = 0;
        int sleeps = 0;
        Completion done;
        Timer timer;
    };

    void sleepThenPoll();
    void finishCopy();
    /// Puts the snapshot back when the pasteboard changed since it was taken.
    void restoreIfChanged(const Copy& copy);

    Accessibility& accessibility_;
    Pasteboard& pasteboard_;
    KeySynthesizer& keys_;
    Workspace& workspace_;
    Scheduler& scheduler_;

    CaptureMethod lastCaptureMethod_ = CaptureMethod::none;
    std::string lastCaptureWhy_;
    std::int64_t lastCaptureWords_ = 0;
    /// Why the last copy path sent no chord; empty when it did.
    std::string_view lastCopyWhy_;
    bool promptedForAccessibility_ = false;
    std::optional<Copy> copy_;
};

}  // namespace quillmark
