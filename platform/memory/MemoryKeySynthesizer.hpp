#pragma once

// Event synthesis in memory, for tests: counts the copy chords posted and runs the scripted
// answer of the application in front.

#include <functional>

#include "platform/KeySynthesizer.hpp"

namespace quillmark {

class MemoryKeySynthesizer final : public KeySynthesizer {
  public:
    /// What the application in front does when it receives the copy chord.
    void setOnCopyChord(std::function<void()> onCopyChord) {
        onCopyChord_ = std::move(onCopyChord);
    }
    int copyChordsPosted() const { return copyChordsPosted_; }
    /// Stands for a desktop without input synthesis (Wayland) when false.
    void setCanPost(bool canPost) { canPost_ = canPost; }

    bool canPost() const override { return canPost_; }

    void postCopyChord() override {
        ++copyChordsPosted_;
        if (onCopyChord_) {
            onCopyChord_();
        }
    }

  private:
    std::function<void()> onCopyChord_;
    int copyChordsPosted_ = 0;
    bool canPost_ = true;
};

}  // namespace quillmark
