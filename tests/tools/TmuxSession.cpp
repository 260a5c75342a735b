/*
 * Runs a command in a private tmux server and reads back what it draws. Each session method builds
 * a tmux argument list and passes it through one helper, which starts a client process against the
 * socket chosen at construction; that socket path is the only state a session keeps. Keys go in
 * through send-keys, and the screen comes out as text, which the free functions at the end split
 * into lines and measure in columns.
 */
#include "tests/tools/TmuxSession.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "tests/support/RunProgram.hpp"

namespace quillmark::testing {

// A single quote can't be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. An empty word gives '', which the
// shell still sees as one argument.
std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

TmuxSession::TmuxSession(const std::filesystem::path& folder, int columns, int rows,
                         const std::string& shellCommand)
    : socket_([&folder] {
          // A socket of its own: a server killed just before may still be on the last one.
          static int sessions = 0;
          return (folder / ("tmux-" + std::to_string(++sessions) + ".socket")).string();
      }()) {
    // With -d the client returns at once instead of attaching to the test's own terminal. No
    // attached client then sets the size, so it is given here.
    tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows),
          shellCommand});
}

TmuxSession::~TmuxSession() {
    tmux({"kill-server"});
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
    // The server options have to come before the tmux command. Reading /dev/null as the
    // configuration keeps a user's own key bindings and settings out of the tests.
    std::vector<std::string> full = {"-S", socket_, "-f", "/dev/null"};
    full.insert(full.end(), args.begin(), args.end());
    const ProgramResult result = runProgram(TMUX_PATH, full);
    return result.out;
}

std::string TmuxSession::capture(bool styles) const {
    std::vector<std::string> args = {"capture-pane", "-p"};
    if (styles) {
        args.push_back("-e");
    }
    return tmux(args);
}

std::string TmuxSession::query(const std::string& format) const {
    std::string out = tmux({"display-message", "-p", format});
    // display-message ends its output with a newline; without it callers can compare the result
    // with a plain value such as "1".
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::type(const std::string& text) const {
    // With -l, "Up" types the letters U and p; sendKeys would press the arrow key.
    tmux({"send-keys", "-l", text});
}

void TmuxSession::resize(int columns, int rows) const {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool TmuxSession::waitFor(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero timeout,
    // and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
    }
    return true;
}

// Walks the line once, carrying the current colour across escape sequences, which take no column.
// For "a", ESC[31m, "b c", the result is {1, 3}: the red space at column 2 is passed over but
// still counted.
std::vector<int> redColumns(const std::string& styledLine) {
    std::vector<int> columns;
    bool red = false;
    int column = 0;
    for (std::size_t i = 0; i < styledLine.size();) {
        if (styledLine[i] == '\x1b' && i + 1 < styledLine.size() && styledLine[i + 1] == '[') {
            const std::size_t end = styledLine.find_first_of("mABCDHJK", i + 2);
            // A sequence cut off before its final letter ends the scan; the columns found so far
            // are still returned.
            if (end == std::string::npos) {
                break;
            }
            if (styledLine[end] == 'm') {
                std::stringstream parameters(styledLine.substr(i + 2, end - i - 2));
                std::string p;
                std::vector<int> codes;
                while (std::getline(parameters, p, ';')) {
                    codes.push_back(p.empty() ? 0 : std::stoi(p));
                }
                // ESC[m has no parameters and means a reset, the same as ESC[0m.
                if (codes.empty()) {
                    codes.push_back(0);
                }
                for (std::size_t k = 0; k < codes.size(); ++k) {
                    const int code = codes[k];
                    if (code == 38 || code == 48) {  // extended colours: skip their arguments
                        if (code == 38) {
                            red = false;
                        }
                        // In 38;5;31 the 31 is a palette index, not red: k moves on by 2, and the
                        // loop's own step passes the index. The 38;2;r;g;b form has four arguments
                        // to skip.
                        k += k + 1 < codes.size() && codes[k + 1] == 5 ? 2 : 4;
                    } else if (code == 0 || code == 39 || (code >= 30 && code <= 37) ||
                               (code >= 90 && code <= 97)) {
                        red = code == 31 || code == 91;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        // UTF-8 continuation bytes look like 10xxxxxx, so the two bytes of "é" advance the column
        // once.
        if ((static_cast<unsigned char>(styledLine[i]) & 0xC0) != 0x80) {  // a new code point
            if (red && styledLine[i] != ' ') {
                columns.push_back(column);
            }
            ++column;
        }
        ++i;
    }
    return columns;
}

// Counts by the same rule as redColumns, so the length of a text before a word can be compared
// with the columns found there.
int columnsOf(const std::string& plain) {
    int columns = 0;
    for (const char c : plain) {
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

std::vector<std::string> screenLines(const std::string& screen) {
    std::vector<std::string> lines;
    std::stringstream in(screen);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace quillmark::testing
