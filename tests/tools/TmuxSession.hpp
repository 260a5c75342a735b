#pragma once

// A tmux server of a test's own, with one pane running a command, so that the test can type
// keys into a real terminal and read its screen back.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quillmark::testing {

/// Quotes `word` for a POSIX shell.
std::string shellQuoted(const std::string& word);

/// One tmux server on a socket of its own, with one window of `columns` by `rows` running
/// `shellCommand`; the server is killed with everything in it when the session is destroyed.
class TmuxSession {
  public:
    TmuxSession(const std::filesystem::path& folder, int columns, int rows,
                const std::string& shellCommand);
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession();

    /// The screen's text, one line per row; with `styles`, with the SGR sequences of its colours
    /// and attributes.
    std::string capture(bool styles = false) const;
    /// A tmux format expanded for the pane, e.g. "#{alternate_on}".
    std::string query(const std::string& format) const;
    /// Keys as send-keys names them ("Space", "Up", "C-c", "q").
    void sendKeys(const std::vector<std::string>& keys) const;
    /// Literal text typed into the pane.
    void type(const std::string& text) const;
    void resize(int columns, int rows) const;

    /// Polls `condition` until it holds or `timeout` passes; true when it held. The timeout only
    /// bounds a failing test: a passing one goes on as soon as the condition holds.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds{15});

  private:
    std::string tmux(const std::vector<std::string>& args) const;

    std::string socket_;
};

/// The screen columns at which `styledLine` (one line of `capture(true)`) shows red characters.
std::vector<int> redColumns(const std::string& styledLine);

/// The columns that `plain` (text of one-column characters) takes: its code points.
int columnsOf(const std::string& plain);

/// The lines of `screen`.
std::vector<std::string> screenLines(const std::string& screen);

}  // namespace quillmark::testing
