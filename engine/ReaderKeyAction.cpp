/*
 * Handles a key press in two steps: the first maps a key code to an action without touching the
 * player, the second applies that action to the player. The caller passes the finished flag into
 * the first step, while a standing resume offer is only looked at in the second.
 */
#include "engine/ReaderKeyAction.hpp"

namespace quillmark {

ReaderKeyAction readerKeyAction(std::uint16_t keyCode, bool finished, bool shift) {
    switch (keyCode) {
        case virtualKeyEscape:
            return ReaderKeyAction::close;
        case virtualKeyReturn:
        case virtualKeyKeypadEnter:
            return ReaderKeyAction::restart;
        case virtualKeySpace:
            // `play()` does nothing once finished, so Space has to become a restart here.
            return finished ? ReaderKeyAction::restart : ReaderKeyAction::togglePlayback;
        case virtualKeyLeftArrow:
            return shift ? ReaderKeyAction::previousFrame : ReaderKeyAction::previousSentence;
        case virtualKeyRightArrow:
            return shift ? ReaderKeyAction::nextFrame : ReaderKeyAction::nextSentence;
        case virtualKeyUpArrow:
            return ReaderKeyAction::faster;
        case virtualKeyDownArrow:
            return ReaderKeyAction::slower;
        default:
            return ReaderKeyAction::unhandled;
    }
}

bool performReaderKeyAction(Player& player, ReaderKeyAction action) {
    // Must come before the switch: an offer prolongs the lead-in, during which the player may
    // count as playing, so the plain toggle could pause instead of accepting.
    if (player.resumeOffer() && action == ReaderKeyAction::togglePlayback) {
        player.acceptResume();
        return true;
    }
    if (player.resumeOffer() && action == ReaderKeyAction::restart) {
        player.declineResume();
        return true;
    }
    switch (action) {
        case ReaderKeyAction::close:
            return true;
        case ReaderKeyAction::restart:
            player.restart();
            return true;
        case ReaderKeyAction::togglePlayback:
            // Never restarts a finished reading, unlike `Player::togglePlayback`; that choice was
            // already made in `readerKeyAction`.
            if (player.isPlaying()) {
                player.pause();
            } else {
                player.play();
            }
            return true;
        case ReaderKeyAction::previousSentence:
            player.previousSentence();
            return true;
        case ReaderKeyAction::nextSentence:
            player.nextSentence();
            return true;
        case ReaderKeyAction::faster:
            player.changeSpeed(readerSpeedStep);
            return true;
        case ReaderKeyAction::slower:
            player.changeSpeed(-readerSpeedStep);
            return true;
        case ReaderKeyAction::previousFrame:
            player.stepFrames(-1);
            return true;
        case ReaderKeyAction::nextFrame:
            player.stepFrames(1);
            return true;
        case ReaderKeyAction::unhandled:
            return false;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return false;
}

}  // namespace quillmark
