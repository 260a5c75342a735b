#include "app/SelectionCapture.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/TerminalEmulators.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

/// Whether a read found anything: text to read, or too much of it.
bool found(const FetchedText& fetched) {
    return fetched.text || fetched.tooLarge;
}

/// A fetched text made readable, and its words counted up to `minimumWords`.
struct Readable {
    FetchedText text;
    std::int64_t words = 0;
};

/// The most of a long text's opening that is looked at for its first words.
constexpr std::size_t openingBytes = 4096;

/// Where a long `text` (any bytes) starts after its leading whitespace, when its opening
/// already holds `minimumWords` words; otherwise nothing. Words are cut within the runs between
/// whitespace, so the runs that end inside the opening, and their words, are the whole text's
/// too. An ASCII byte is never inside a code point, so the opening ends on one.
std::optional<std::size_t> startOfLongText(std::string_view text) {
    if (text.size() <= openingBytes) {
        return std::nullopt;
    }
    const std::size_t last = text.substr(0, openingBytes).find_last_of(" \t\n\r");
    if (last == std::string_view::npos) {
        return std::nullopt;
    }
    const ValidUtf8 valid(text.substr(0, last + 1));
    const std::string_view kept = trimmed(valid.view(), TrimSet::whitespaceAndNewlines);
    if (countValidWords(kept, minimumWords) < minimumWords) {
        return std::nullopt;
    }
    // The whitespace before it is well-formed, so it is as long in `text` as in `valid`.
    return static_cast<std::size_t>(kept.data() - valid.view().data());
}

/// The text made readable if it has enough words to read; too large stays so. Its words are
/// counted only as far as the minimum, and a long text's in its opening alone, so that a long
/// selection costs no more than a short one here.
Readable readable(FetchedText fetched) {
    if (fetched.tooLarge) {
        return {std::move(fetched)};
    }
    if (!fetched.text) {
        return {};
    }
    std::string& text = *fetched.text;
    if (const std::optional<std::size_t> start = startOfLongText(text)) {
        text.erase(0, *start);
        return {std::move(fetched), minimumWords};
    }
    text = readableText(std::move(text));
    const std::int64_t words = countValidWords(text, minimumWords);
    if (words < minimumWords) {
        return {{}, words};
    }
    return {std::move(fetched), words};
}

/// The words the log gives a path that read no text, for each reason.
struct NoTextWords {
    std::string_view nothing;
    std::string_view notInFront;
    std::string_view notText;
    std::string_view noAnswer;
    std::string_view tooFewWords;
};

constexpr NoTextWords selectionWords{
    "nothing selected", "the selection belongs to another application", "the selection is not text",
    "the selection's owner did not answer", "too few words selected"};
constexpr NoTextWords copyWords{"nothing copied", "the copy belongs to another application",
                                "the copy is not text", "the clipboard's owner did not answer",
                                "too few words copied"};

/// Why a fetch gave nothing to read: a text (`hadText`) in which `readable` found `wordCount`
/// words, or none for `noText`.
std::string_view whyNoText(bool hadText, NoText noText, std::int64_t wordCount,
                           const NoTextWords& words) {
    if (hadText) {
        return wordCount > 0 ? words.tooFewWords : words.nothing;
    }
    switch (noText) {
        case NoText::notInFront:
            return words.notInFront;
        case NoText::notText:
            return words.notText;
        case NoText::noAnswer:
            return words.noAnswer;
        case NoText::none:
            break;
    }
    return words.nothing;
}

/// `fetched` made `readable`, and why it gave nothing to read when it did not.
std::pair<Readable, std::string_view> readableOr(FetchedText fetched, const NoTextWords& words) {
    const bool hadText = fetched.text.has_value();
    const NoText noText = fetched.noText;
    Readable text = readable(std::move(fetched));
    const std::string_view why =
        found(text.text) ? std::string_view() : whyNoText(hadText, noText, text.words, words);
    return {std::move(text), why};
}

}  // namespace

std::string readableText(std::string text) {
    const ValidUtf8 valid(text);
    const std::string_view kept = trimmed(valid.view(), TrimSet::whitespaceAndNewlines);
    if (valid.view().data() != text.data()) {
        return std::string(kept);  // of the repaired copy
    }
    // Well-formed: trimmed in place rather than copied.
    const auto begin = static_cast<std::size_t>(kept.data() - text.data());
    text.resize(begin + kept.size());
    text.erase(0, begin);
    return text;
}

std::string_view logWord(CaptureMethod method) {
    switch (method) {
        case CaptureMethod::accessibility:
            return "accessibility";
        case CaptureMethod::pasteboard:
            return "pasteboard";
        case CaptureMethod::focus:
            return "focus";
        case CaptureMethod::none:
            break;
    }
    return "none";
}

SelectionCapture::SelectionCapture(Accessibility& accessibility, Pasteboard& pasteboard,
                                   KeySynthesizer& keys, Workspace& workspace, Scheduler& scheduler)
    : accessibility_(accessibility),
      pasteboard_(pasteboard),
      keys_(keys),
      workspace_(workspace),
      scheduler_(scheduler) {}

SelectionCapture::~SelectionCapture() {
    if (copy_) {
        restoreIfChanged(*copy_);
    }
}

void SelectionCapture::captureSelectedText(Completion done) {
    lastCaptureWords_ = 0;
    if (copy_) {
        lastCaptureMethod_ = CaptureMethod::none;
        lastCaptureWhy_ = "a capture under way";
        done({});
        return;
    }
    requestAccessibilityOnce();
    auto [selected, selectedWhy] = readableOr(accessibilitySelectedText(), selectionWords);
    if (found(selected.text)) {
        lastCaptureMethod_ = CaptureMethod::accessibility;
        lastCaptureWhy_.clear();
        lastCaptureWords_ = selected.text.text ? selected.words : 0;
        done(std::move(selected.text));
        return;
    }
    copySelectionViaPasteboard([this, done = std::move(done),
                                why = selectedWhy](FetchedText copied) {
        auto [text, copiedWhy] = readableOr(std::move(copied), copyWords);
        lastCaptureMethod_ = found(text.text) ? CaptureMethod::pasteboard : CaptureMethod::none;
        lastCaptureWhy_ = why;
        if (!found(text.text)) {
            lastCaptureWhy_.append("; ").append(lastCopyWhy_.empty() ? copiedWhy : lastCopyWhy_);
        }
        lastCaptureWords_ = text.text.text ? text.words : 0;
        done(std::move(text.text));
    });
}

FetchedText SelectionCapture::captureFocusedSelection(FocusedText& source) {
    auto [text, why] = readableOr(source.selection(), selectionWords);
    const bool read = found(text.text);
    lastCaptureMethod_ = read ? CaptureMethod::focus : CaptureMethod::none;
    if (!read) {
        lastCaptureWhy_.append(lastCaptureWhy_.empty() ? "" : "; ")
            .append(why)
            .append(" with the focus");
    }
    lastCaptureWords_ = text.text.text ? text.words : 0;
    return std::move(text.text);
}

FetchedText SelectionCapture::accessibilitySelectedText() {
    return accessibility_.focusedSelectedText();
}

void SelectionCapture::copySelectionViaPasteboard(Completion done) {
    if (copy_) {
        lastCopyWhy_ = "a copy under way";
        done({});
        return;
    }
    if (!keys_.canPost()) {
        lastCopyWhy_ = "no copy chord on this desktop";
        done({});
        return;
    }
    if (const auto front = workspace_.frontmostApplication(); front && isTerminalEmulator(*front)) {
        lastCopyWhy_ = "no copy chord to a terminal";
        done({});
        return;
    }
    auto snapshot = pasteboard_.snapshot();
    if (!snapshot) {
        lastCopyWhy_ = "no copy chord: the clipboard could not be saved";
        done({});
        return;
    }
    lastCopyWhy_ = {};
    copy_.emplace(Copy{std::move(*snapshot), pasteboard_.changeCount(), 0, std::move(done), {}});
    keys_.postCopyChord();
    sleepThenPoll();
}

void SelectionCapture::sleepThenPoll() {
    copy_->timer = scheduler_.after(pollInterval, [this] {
        ++copy_->sleeps;
        if (pasteboard_.changeCount() != copy_->changeCount || copy_->sleeps == pollCount) {
            finishCopy();
        } else {
            sleepThenPoll();
        }
    });
}

void SelectionCapture::finishCopy() {
    Copy copy = std::move(*copy_);
    copy_.reset();
    FetchedText text;
    if (pasteboard_.changeCount() != copy.changeCount) {
        text = pasteboard_.string();
    }
    restoreIfChanged(copy);
    copy.done(std::move(text));
}

void SelectionCapture::restoreIfChanged(const Copy& copy) {
    if (pasteboard_.changeCount() == copy.changeCount) {
        return;
    }
    pasteboard_.clearContents();
    if (!copy.snapshot.empty()) {
        pasteboard_.writeItems(copy.snapshot);
    }
}

void SelectionCapture::requestAccessibilityOnce() {
    if (accessibility_.isTrusted() || promptedForAccessibility_) {
        return;
    }
    promptedForAccessibility_ = true;
    accessibility_.requestTrust();
}

}  // namespace quillmark
