#pragma once

// The full-screen reader on a terminal: one reading from the stored preferences, drawn on every
// change of the player, steered by the reader's keys, and kept sound through resizes, stops and
// the signals that end it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Player.hpp"
#include "platform/PollEventLoop.hpp"
#include "platform/SignalPipe.hpp"
#include "platform/UserDefaults.hpp"
#include "shell/Preferences.hpp"
#include "tools/quillmark-read/ReaderScreen.hpp"
#include "tools/quillmark-read/TerminalKeys.hpp"
#include "tools/quillmark-read/TerminalSession.hpp"

namespace quillmark {

/// How a reading on the terminal ended.
struct ReaderEnd {
    int signal = 0;  ///< the signal that ended it, or 0 when the reader was closed with a key
};

/// One reading on the terminal. The signals it expects from its pipe: SIGWINCH, SIGTSTP,
/// SIGCONT, and SIGINT, SIGTERM, SIGHUP and SIGQUIT, which end it.
class TerminalReader {
  public:
    /// How long a lone escape byte waits for the rest of a sequence before it is Escape.
    static constexpr std::chrono::milliseconds escapeDelay{50};

    /// Builds the reading of `text` (well-formed UTF-8, with the blocks of `structure` when its
    /// markup gave them) from the preferences in `store`, which its speed changes are written
    /// back to. `store` and `scheduler` must outlive it.
    TerminalReader(std::string_view text, UserDefaults& store, PollEventLoop& scheduler,
                   const std::optional<TextStructure>& structure = std::nullopt);
    /// A reader whose player is handed its reading later (`Player::complete`,
    /// `Player::completeOpening`), built from `preferences` as read from `store`.
    TerminalReader(const ReadingPreferences& preferences, UserDefaults& store,
                   PollEventLoop& scheduler);
    TerminalReader(const TerminalReader&) = delete;
    TerminalReader& operator=(const TerminalReader&) = delete;

    Player& player() { return *player_; }

    /// False when the text has nothing to show.
    bool hasFrame() const { return player_->frame().has_value(); }

    /// Plays the reading on `session` until a key closes it, a signal ends it or `close()`.
    ReaderEnd run(TerminalSession& session, SignalPipe& signals);
    /// Ends the reading under way as a key that closes it does.
    void close() { end(0); }

  private:
    void readKeys();
    void handleKey(ReaderKey key);
    void handleSignals();
    void end(int signal);
    void takeOverTerminal();
    void scheduleDraw();
    void draw();

    PollEventLoop& scheduler_;
    TerminalTextMeasurer measurer_{80};
    std::unique_ptr<Player> player_;

    TerminalSession* session_ = nullptr;
    SignalPipe* signals_ = nullptr;
    TerminalSize size_;
    TerminalKeyDecoder keys_;
    std::vector<std::string> shown_;  ///< what each row shows now, as it was written
    bool redrawAll_ = true;
    bool ended_ = false;
    ReaderEnd end_;

    FdWatch keyWatch_;
    FdWatch signalWatch_;
    Timer escapeTimer_;
    Timer drawTimer_;
};

}  // namespace quillmark
