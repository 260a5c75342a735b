#pragma once

// The selection and the clipboard through Qt's clipboard, which on Qt's Wayland plugin hears of
// them (the primary selection protocol, the data device) only while a window of ours has the
// keyboard focus.

#include "platform/FocusedText.hpp"

namespace quillmark {

/// Needs a QGuiApplication.
class QtFocusedText final : public FocusedText {
  public:
    FetchedText selection() override;
    FetchedText clipboard() override;
};

}  // namespace quillmark
