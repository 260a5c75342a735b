/*
 * Maps a key code to a reader action without keeping any state; `finished` matters to Space alone.
 */
#include "reader/ReaderKeyAction.hpp"

#include "reader/VirtualKeyCodes.hpp"

namespace quillmark {

ReaderKeyAction readerKeyAction(std::uint16_t keyCode, bool finished) {
    switch (keyCode) {
        case virtualKeyEscape:
            return ReaderKeyAction::close;
        case virtualKeyReturn:
        case virtualKeyKeypadEnter:
            return ReaderKeyAction::restart;
        // Once the reading has finished, Space does the same as Return; before that it pauses or
        // resumes.
        case virtualKeySpace:
            return finished ? ReaderKeyAction::restart : ReaderKeyAction::togglePlayback;
        case virtualKeyLeftArrow:
            return ReaderKeyAction::previousSentence;
        case virtualKeyRightArrow:
            return ReaderKeyAction::nextSentence;
        case virtualKeyUpArrow:
            return ReaderKeyAction::faster;
        case virtualKeyDownArrow:
            return ReaderKeyAction::slower;
        // Codes without a case, such as KeyDown::noKeyCode, end here.
        default:
            return ReaderKeyAction::unhandled;
    }
}

}  // namespace quillmark
