#include "app/SelectionCapture.hpp"

#include <utility>

#include "app/TerminalEmulators.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

/// Whether a read found anything: text to read, or too much of it.
bool found(const FetchedText& fetched) {
    return fetched.text || fetched.tooLarge;
}

/// The text trimmed at both ends if it has enough words to read; too large stays so.
FetchedText readable(const FetchedText& fetched) {
    if (fetched.tooLarge) {
        return fetched;
    }
    if (!fetched.text || countWords(*fetched.text) < minimumWords) {
        return {};
    }
    const ValidUtf8 valid(*fetched.text);
    return {std::string(trimmed(valid.view(), TrimSet::whitespaceAndNewlines))};
}

}  // namespace

std::string_view logWord(CaptureMethod method) {
    switch (method) {
        case CaptureMethod::accessibility:
            return "accessibility";
        case CaptureMethod::pasteboard:
            return "pasteboard";
        case CaptureMethod::none:
            break;
    }
    return "none";
}

std::int64_t countWords(std::string_view text) {
    const ValidUtf8 valid(text);
    ClusterIterator it(valid.view());
    std::int64_t words = 0;
    bool inWord = false;
    for (Cluster cluster; it.next(cluster);) {
        const bool space = isWhitespace(cluster.first);
        if (!space && !inWord) {
            ++words;
        }
        inWord = !space;
    }
    return words;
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
    if (copy_) {
        lastCaptureMethod_ = CaptureMethod::none;
        done({});
        return;
    }
    requestAccessibilityOnce();
    if (FetchedText selected = readable(accessibilitySelectedText()); found(selected)) {
        lastCaptureMethod_ = CaptureMethod::accessibility;
        done(std::move(selected));
        return;
    }
    copySelectionViaPasteboard([this, done = std::move(done)](const FetchedText& copied) {
        FetchedText text = readable(copied);
        lastCaptureMethod_ = found(text) ? CaptureMethod::pasteboard : CaptureMethod::none;
        done(std::move(text));
    });
}

FetchedText SelectionCapture::accessibilitySelectedText() {
    return accessibility_.focusedSelectedText();
}

void SelectionCapture::copySelectionViaPasteboard(Completion done) {
    if (copy_) {
        done({});
        return;
    }
    if (const auto front = workspace_.frontmostApplication(); front && isTerminalEmulator(*front)) {
        done({});
        return;
    }
    auto snapshot = pasteboard_.snapshot();
    if (!snapshot) {
        done({});
        return;
    }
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
