#pragma once

// The accessibility service in memory, for tests: scripted trust and selection (read as any
// implementation reads it: too large past `maxTextBytes`, no text unless it is text), why there
// is none, and a count of the trust prompts requested.

#include <optional>
#include <string>

#include "platform/Accessibility.hpp"

namespace quillmark {

class MemoryAccessibility final : public Accessibility {
  public:
    void setTrusted(bool trusted) { trusted_ = trusted; }
    void setSelectedText(std::optional<std::string> text) {
        selectedText_ = std::move(text);
        noText_ = NoText::none;
    }
    /// No selected text, for `why`.
    void setNoSelection(NoText why) {
        selectedText_.reset();
        noText_ = why;
    }
    int trustRequests() const { return trustRequests_; }
    int reads() const { return reads_; }

    bool isTrusted() const override { return trusted_; }
    void requestTrust() override { ++trustRequests_; }
    FetchedText focusedSelectedText() override {
        ++reads_;
        return selectedText_ ? FetchedText::of(*selectedText_) : FetchedText::missing(noText_);
    }

  private:
    bool trusted_ = true;
    std::optional<std::string> selectedText_;
    NoText noText_ = NoText::none;
    int trustRequests_ = 0;
    int reads_ = 0;
};

}  // namespace quillmark
