#pragma once

// How a failing expectation shows a FetchedText: its text's size and start, or why it has none.

#include <ostream>

#include "platform/FetchedText.hpp"

namespace quillmark {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
inline void PrintTo(const FetchedText& fetched, std::ostream* out) {
    if (fetched.text) {
        *out << fetched.text->size() << " bytes of text \"" << fetched.text->substr(0, 60) << "\"";
        return;
    }
    if (fetched.tooLarge) {
        *out << "too large";
        return;
    }
    switch (fetched.noText) {
        case NoText::none:
            *out << "nothing";
            break;
        case NoText::notInFront:
            *out << "no text: not the application in front's";
            break;
        case NoText::notText:
            *out << "no text: not text";
            break;
        case NoText::noAnswer:
            *out << "no text: no answer";
            break;
    }
}

}  // namespace quillmark
