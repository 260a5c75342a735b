/*
 * Runs one reading on the scheduler's loop: key bytes, signals and player changes arrive as
 * callbacks, and a zero-delay timer does the drawing. Keys act on the player, whose observer asks
 * for a draw, and of the rendered rows only those that differ from what the screen shows are
 * written. The session and the signal pipe are borrowed for the length of `run`; outside it
 * nothing is drawn. Once `ended_` is set, further keys and signals are ignored.
 */
#include "tools/quillmark-read/TerminalReader.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "engine/ReaderKeyAction.hpp"

namespace quillmark {

TerminalReader::TerminalReader(std::string_view text, UserDefaults& store, PollEventLoop& scheduler,
                               const std::optional<TextStructure>& structure)
    : scheduler_(scheduler), player_(makePlayer(text, store, scheduler, measurer_, structure)) {
    player_->addObserver([this](const PlayerChange&) { scheduleDraw(); });
}

TerminalReader::TerminalReader(const ReadingPreferences& preferences, UserDefaults& store,
                               PollEventLoop& scheduler)
    : scheduler_(scheduler),
      player_(makeAwaitingPlayer({}, preferences, store, scheduler, measurer_)) {
    player_->addObserver([this](const PlayerChange&) { scheduleDraw(); });
}

ReaderEnd TerminalReader::run(TerminalSession& session, SignalPipe& signals) {
    session_ = &session;
    signals_ = &signals;
    keyWatch_ = scheduler_.whenReadable(session.fd(), [this] { readKeys(); });
    signalWatch_ = scheduler_.whenReadable(signals.fd(), [this] { handleSignals(); });
    takeOverTerminal();
    player_->play();
    scheduler_.run();

    // Pausing can make the observer schedule another draw, so the timers are cancelled after it
    // and before the session is let go.
    player_->pause();
    keyWatch_.cancel();
    signalWatch_.cancel();
    escapeTimer_.cancel();
    drawTimer_.cancel();
    session_ = nullptr;
    signals_ = nullptr;
    return end_;
}

void TerminalReader::readKeys() {
    char buffer[256];
    const ssize_t n = ::read(session_->fd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (n <= 0) {
        end(SIGHUP);  // the terminal has gone away
        return;
    }
    for (const ReaderKey key : keys_.feed({buffer, static_cast<std::size_t>(n)})) {
        handleKey(key);
    }
    if (!keys_.waiting()) {
        escapeTimer_.cancel();
    } else if (!escapeTimer_.pending()) {
        // A timer already running keeps its deadline; further bytes of an unfinished sequence
        // don't extend the wait.
        escapeTimer_ = scheduler_.after(escapeDelay, [this] {
            for (const ReaderKey key : keys_.flush()) {
                handleKey(key);
            }
        });
    }
}

void TerminalReader::handleKey(ReaderKey key) {
    // Keys typed after the closing one can come in the same read.
    if (ended_) {
        return;
    }
    const ReaderKeyAction action = readerKeyAction(key.keyCode, player_->finished(), key.shift);
    if (key.keyCode == virtualKeyQ || action == ReaderKeyAction::close) {
        end(0);
        return;
    }
    performReaderKeyAction(*player_, action);
}

void TerminalReader::handleSignals() {
    for (const int signal : signals_->take()) {
        if (ended_) {
            return;
        }
        switch (signal) {
            case SIGWINCH:
                // The size is read when drawing, so a burst of resizes costs one redraw.
                redrawAll_ = true;
                scheduleDraw();
                break;
            case SIGTSTP:
                // Stopped in the middle of a reading: it waits, paused, for the user's return.
                player_->pause();
                // The terminal is given back before the process stops, so the shell finds it
                // usable; it is taken over again once the process continues.
                session_->leave();
                signals_->actOnDefault(SIGTSTP);
                takeOverTerminal();
                break;
            case SIGCONT:
                takeOverTerminal();  // also after a stop we did not see coming (SIGSTOP)
                break;
            default:
                end(signal);
                break;
        }
    }
}

void TerminalReader::end(int signal) {
    ended_ = true;
    end_.signal = signal;
    player_->pause();
    scheduler_.quit();
}

void TerminalReader::takeOverTerminal() {
    session_->enter();
    redrawAll_ = true;
    scheduleDraw();
}

void TerminalReader::scheduleDraw() {
    // Several changes before the timer fires share one draw.
    if (session_ != nullptr && !drawTimer_.pending()) {
        drawTimer_ = scheduler_.after(std::chrono::milliseconds{0}, [this] { draw(); });
    }
}

void TerminalReader::draw() {
    std::string out;
    if (redrawAll_) {
        // The order matters: the measurer needs the new width, and pieces measured at the old one
        // must be gone before the player is asked for its context below.
        size_ = session_->size();
        measurer_.setColumns(size_.columns);
        player_->clearContextPieces();
        // No rendered row is an empty string, so each row differs from this and is written again
        // after the clear.
        shown_.assign(static_cast<std::size_t>(size_.rows), std::string());
        out = "\x1b[0m\x1b[2J";
        redrawAll_ = false;
    }
    const ScreenCells cells =
        layoutReaderScreen(readerStateOf(*player_), size_.columns, size_.rows);
    for (int row = 0; row < size_.rows; ++row) {
        std::string line = renderRow(cells, row);
        if (line != shown_[static_cast<std::size_t>(row)]) {
            out += line;
            shown_[static_cast<std::size_t>(row)] = std::move(line);
        }
    }
    session_->write(out);
}

}  // namespace quillmark
