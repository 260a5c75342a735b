#pragma once

// The focused reads in memory, for tests: a scripted selection and clipboard, read as any
// implementation reads them, and how many times each was read.

#include <optional>
#include <string>

#include "platform/FocusedText.hpp"

namespace quillmark {

class MemoryFocusedText final : public FocusedText {
  public:
    std::optional<std::string> selectedText;
    std::optional<std::string> clipboardText;

    int selectionReads() const { return selectionReads_; }
    int clipboardReads() const { return clipboardReads_; }

    FetchedText selection() override {
        ++selectionReads_;
        return selectedText ? FetchedText::of(*selectedText) : FetchedText{};
    }
    FetchedText clipboard() override {
        ++clipboardReads_;
        return clipboardText ? FetchedText::of(*clipboardText) : FetchedText{};
    }

  private:
    int selectionReads_ = 0;
    int clipboardReads_ = 0;
};

}  // namespace quillmark
