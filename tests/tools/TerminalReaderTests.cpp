// The terminal reader end to end: the real program in a real terminal (tmux), steered with
// keys and signals, its screen and terminal modes read back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "documents/Document.hpp"
#include "tests/support/RunProgram.hpp"
#include "tests/support/TemporaryFolder.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"
#include "tests/tools/TmuxSession.hpp"

namespace quillmark {
namespace {

using testing::columnsOf;
using testing::redColumns;
using testing::screenLines;
using testing::shellQuoted;
using testing::TmuxSession;

// Three sentences starting with One, Nineteen and Last, which the arrow key test expects by name.
// The first has eighteen words, nearly 11 seconds at 100 wpm even without pauses, so a key can
// arrive while it is still being read.
constexpr const char* longFirstSentence =
    "One two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
    "sixteen seventeen eighteen. Nineteen twenty twenty-one. Last words here.";

// A file that is missing or still empty gives an empty string and no error, which lets the tests
// poll for files that another process has yet to write.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// A folder of its own for each test: the preferences, the texts, the tmux socket.
class TerminalReaderTest : public ::testing::Test {
  protected:
    // Ends the session before the folder it was started in is removed.
    ~TerminalReaderTest() override { session_.reset(); }

    std::filesystem::path storeFile() const {
        return folder_.root() / "config" / "quillmark" / "defaults.json";
    }
    void writeStore(const nlohmann::json& values) const {
        // The stream is a temporary, closed at the end of its statement, so the values are on disk
        // before a reader is started. writeText() relies on the same.
        std::filesystem::create_directories(storeFile().parent_path());
        std::ofstream(storeFile()) << values.dump();
    }
    std::filesystem::path writeText(const std::string& text) const {
        // One fixed name: a second call in the same test replaces the first text.
        auto path = folder_.root() / "text.txt";
        std::ofstream(path) << text;
        return path;
    }

    /// The shell words that run the reader on `file` with this test's preferences and reading
    /// positions (the user's own are never touched, and tests beside it never offer to resume
    /// one another's readings).
    std::string reader(const std::filesystem::path& file) const {
        // Starts with env and quotes each value, so the result can follow another env, stand in a
        // pipeline or, quoted once more, be passed to sh -c. The file "-" makes the reader take
        // its text from standard input.
        return "env XDG_CONFIG_HOME=" + shellQuoted((folder_.root() / "config").string()) +
               " XDG_STATE_HOME=" + shellQuoted((folder_.root() / "state").string()) + " " +
               shellQuoted(QUILLMARK_READ_PATH) + " " + shellQuoted(file.string());
    }

    TmuxSession& start(const std::string& shellCommand, int columns = 80, int rows = 24) {
        // The old session has to end first: assigning the new one directly would construct it
        // while the old one still runs in the same folder. A reference returned earlier is invalid
        // after this.
        session_.reset();
        session_ = std::make_unique<TmuxSession>(folder_.root(), columns, rows, shellCommand);
        return *session_;
    }

    /// The reader's process in the pane: the one descendant of the pane's process by its name.
    pid_t readerPid() const {
        const pid_t pane = std::stoi(session_->query("#{pane_pid}"));
        std::set<pid_t> family = {pane};
        // Collects the descendants by passing over /proc until a pass adds nobody, because the
        // listing need not show a parent before its child. Only a newly inserted process counts as
        // growth, otherwise the loop would not end.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
                std::ifstream stat(entry.path() / "stat");
                std::string pid, name, state;
                pid_t parent = 0;
                // The first four fields of a stat file are the process, its name, its state and
                // its parent. Entries without such a file, or whose process has just ended, fail
                // to read and are skipped.
                if (stat >> pid >> name >> state >> parent && family.contains(parent) &&
                    family.insert(std::stoi(pid)).second) {
                    grew = true;
                }
            }
        }
        for (const pid_t pid : family) {
            // The kernel cuts this name to 15 characters and ends it with a newline; the 14 of the
            // reader's name fit.
            if (readWhole("/proc/" + std::to_string(pid) + "/comm") == "quillmark-read\n") {
                return pid;
            }
        }
        return -1;
    }

    /// Whether the pane shows the reader: the alternate screen, with the cursor hidden.
    bool readerShown() const { return session_->query("#{alternate_on} #{cursor_flag}") == "1 0"; }
    /// The trimmed line that holds the red focus character, or nothing.
    std::string focusedLine() const {
        // The colours are needed to find the row, but their escape sequences would spoil the text,
        // so the same row is read from a plain capture. The two are taken one after the other and
        // may differ in length, hence both bounds.
        const auto styled = screenLines(session_->capture(true));
        const auto plain = screenLines(session_->capture());
        for (std::size_t i = 0; i < styled.size() && i < plain.size(); ++i) {
            if (!redColumns(styled[i]).empty()) {
                const auto first = plain[i].find_first_not_of(' ');
                return plain[i].substr(first, plain[i].find_last_not_of(' ') - first + 1);
            }
        }
        return {};
    }
    bool screenHas(const std::string& text) const {
        return session_->capture().find(text) != std::string::npos;
    }

    // Declared before the session, so that it is also destroyed after it.
    TemporaryFolder folder_{"quillmark-terminal"};
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalReaderTest, TheFocusCharacterStaysOnOneColumnFromFrameToFrame) {
    // 100 wpm is about 600 ms a word, slow enough for the polling to catch single frames.
    writeStore({{"wpm", 100}});
    start(
        reader(writeText("Extraordinarily cat a notwithstanding of understanding I "
                         "characteristically go. Bewilderment is by no means universal.")));
    std::set<std::string> words;
    std::set<int> columns;
    // The columns of all sightings are gathered in one set, so a single frame with its focus
    // elsewhere fails the test even if later ones are right. Five different words are asked for
    // because one frame seen five times would prove nothing about movement. The wait has its own
    // limit of 30 seconds, as the words need their time to pass.
    const bool sawEnough = TmuxSession::waitFor(
        [&] {
            for (const std::string& line : screenLines(session_->capture(true))) {
                const std::vector<int> red = redColumns(line);
                if (!red.empty()) {
                    columns.insert(red.begin(), red.end());
                    words.insert(focusedLine());
                }
            }
            return words.size() >= 5;
        },
        std::chrono::seconds{30});
    EXPECT_TRUE(sawEnough) << words.size() << " frames seen";
    EXPECT_EQ(columns, std::set<int>{40}) << "the focus column of an 80-column terminal";
}

TEST_F(TerminalReaderTest, SpacePausesAndTheArrowsMoveBySentenceWithTheTextOnStandardInput) {
    writeStore({{"wpm", 100}});
    const auto text = writeText(longFirstSentence);
    // Standard input is the pipe from cat here, so the keys sent below can only reach the reader
    // through the terminal itself.
    start("cat " + shellQuoted(text.string()) + " | " + reader("-"));
    ASSERT_TRUE(TmuxSession::waitFor([&] { return !focusedLine().empty(); }))
        << session_->capture();
    EXPECT_TRUE(screenHas("Reading"));

    session_->sendKeys({"Space"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("Paused"); })) << session_->capture();
    // Pausing happens on whichever word is showing, so the test checks where that word stands in
    // the text and not which one it is. The arrow steps below need a start before "Nineteen": from
    // there one Right leads to the second sentence.
    EXPECT_NE(std::string(longFirstSentence).find(focusedLine()), std::string::npos);
    EXPECT_LT(std::string(longFirstSentence).find(focusedLine()),
              std::string(longFirstSentence).find("Nineteen"))
        << "paused inside the first sentence";

    struct Step {
        const char* key;
        const char* frame;
    };
    // Left is pressed on the first word of the second sentence and must go to the start of the one
    // before, not stay where it is.
    for (const Step& step : {Step{"Right", "Nineteen"}, Step{"Left", "One"},
                             Step{"Right", "Nineteen"}, Step{"Right", "Last"}}) {
        SCOPED_TRACE(step.key);
        session_->sendKeys({step.key});
        EXPECT_TRUE(TmuxSession::waitFor([&] { return focusedLine() == step.frame; }))
            << session_->capture();
        EXPECT_TRUE(screenHas("Paused")) << "jumps keep a paused reading paused";
    }
    session_->sendKeys({"Space"});
    EXPECT_TRUE(TmuxSession::waitFor([&] { return screenHas("Reading"); }));
}

TEST_F(TerminalReaderTest, SpeaksTheLanguageTheEnvironmentNames) {
    struct Case {
        std::string environment;
        std::string playing;
        std::string finished;
    };
    // The first entry of a LANGUAGE list decides, so "es:de" is Spanish. In the French case
    // LANGUAGE and LC_ALL are emptied because they would take precedence over LC_MESSAGES.
    const Case cases[] = {
        {"LANGUAGE=de", "350 WpM", "1 Wort"},
        {"LANGUAGE= LC_ALL= LC_MESSAGES=fr_FR.UTF-8", "350 mots/min", "1 mot"},
        {"LANGUAGE=es:de", "350 ppm", "1 palabra"},
        {"LANGUAGE=ja", "350 wpm", "1 word"},  // no catalogue: English
    };
    const auto text = writeText("Eins.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        start("env " + c.environment + " " + reader(text));
        EXPECT_TRUE(TmuxSession::waitFor([&] { return screenHas(c.playing); }))
            << session_->capture();
        // The text is a single word, so the summary soon follows. The separator after the count
        // proves the singular: without it "1 word" would also be found in "1 words".
        EXPECT_TRUE(TmuxSession::waitFor([&] { return screenHas(c.finished + " \u00B7 "); }))
            << session_->capture();
        session_->sendKeys({"q"});
    }
}

TEST_F(TerminalReaderTest, SpeedChangesAreStoredAndTheNextRunStartsFromThem) {
    const auto text = writeText(longFirstSentence);
    start(reader(text));
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("350 wpm"); })) << session_->capture();
    // Two steps up and one down leave one step of 25 above the default: 350, 375, 400, 375.
    session_->sendKeys({"Up", "Up", "Down"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("375 wpm"); })) << session_->capture();
    EXPECT_TRUE(TmuxSession::waitFor([&] {
        // The screen may change before the file does, so the store is polled. Parsing must not
        // throw, since the file may be missing or incomplete at that moment; the result is then no
        // object and the wait goes on.
        const auto stored = nlohmann::json::parse(readWhole(storeFile()), nullptr, false);
        return stored.is_object() && stored.value("wpm", 0) == 375;
    })) << readWhole(storeFile());
    session_->sendKeys({"q"});

    // start() ends the first session, so 375 can only come from the stored preferences.
    start(reader(text));
    EXPECT_TRUE(TmuxSession::waitFor([&] { return screenHas("375 wpm"); })) << session_->capture();
}

TEST_F(TerminalReaderTest, AFifoForThePreferencesIsLeftAloneAndTheReaderStartsFromTheDefaults) {
    std::filesystem::create_directories(storeFile().parent_path());
    ASSERT_EQ(::mkfifo(storeFile().c_str(), 0600), 0);
    // Returns the bare path, which is also handed to readWhole(); it is quoted where it enters the
    // shell command.
    const auto file = [&](const char* name) { return (folder_.root() / name).string(); };
    // The reader's errors go to a file, its exit status to another, and the final sleep keeps the
    // pane alive for further captures.
    start("sh -c " +
          shellQuoted(reader(writeText(longFirstSentence)) + " 2> " + shellQuoted(file("errors")) +
                      "; echo $? > " + shellQuoted(file("status")) + "; exec sleep 600"));
    // Opening a FIFO for reading waits for a writer: a reader that did would show nothing.
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("350 wpm"); })) << session_->capture();
    // The speed can still be changed for this run although the store cannot take it.
    session_->sendKeys({"Up"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("375 wpm"); })) << session_->capture();
    session_->sendKeys({"q"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return !readWhole(file("status")).empty(); }))
        << session_->capture();

    EXPECT_EQ(readWhole(file("status")), "0\n");
    // Saving by renaming a new file over the old one would have left a regular file here.
    // readWhole() must not be used on this path: opening the FIFO would wait for a writer.
    EXPECT_TRUE(std::filesystem::is_fifo(storeFile()));
    const std::string errors = readWhole(file("errors"));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(storeFile().string() + " as it is (a FIFO)"), std::string::npos)
        << errors;
}

// The chunk size shows directly, as three words in the first frame. The pause settings are checked
// through the effective speed, which must equal the one the program reports for the same values
// given as options.
TEST_F(TerminalReaderTest, TheOtherReadingSettingsComeFromTheStoreToo) {
    const nlohmann::json settings = {
        {"wpm", 100}, {"chunkSize", 3}, {"smartPauseMode", "deep"}, {"pauseStrength", "strong"}};
    writeStore(settings);
    const auto text = writeText(longFirstSentence);
    // The same settings given to the report: its effective speed counts every pause they make.
    const auto report = nlohmann::json::parse(
        testing::runProgram(QUILLMARK_READ_PATH,
                            {"--json", "--wpm", "100", "--chunk-size", "3", "--mode", "deep",
                             "--pause-strength", "strong", text.string()})
            .out);
    start(reader(text));
    EXPECT_TRUE(TmuxSession::waitFor([&] { return focusedLine() == "One two three"; }))
        << session_->capture();
    EXPECT_TRUE(screenHas("100 wpm \u00B7 " + std::to_string(report["effectiveWpm"].get<int>()) +
                          " effective"))
        << session_->capture();
}

TEST_F(TerminalReaderTest, EveryWayOutGivesTheTerminalBack) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  ///< or, when empty, `signal` sent to the reader
        int signal;
        int status;
    };
    // A shell reports an end by signal as 128 plus its number: 130 for SIGINT, 143 for SIGTERM,
    // 129 for SIGHUP.
    const Case cases[] = {
        {"q", {"q"}, 0, 0},
        {"Escape", {"Escape"}, 0, 0},
        {"Ctrl+C", {"C-c"}, 0, 128 + SIGINT},
        {"SIGTERM", {}, SIGTERM, 128 + SIGTERM},
        {"SIGHUP", {}, SIGHUP, 128 + SIGHUP},
    };
    const auto text = writeText(longFirstSentence);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = [&](const char* name) {
            return shellQuoted((folder_.root() / name).string());
        };
        // The folder is shared by all cases, so results of the previous one must go first, or the
        // wait below would end at once with its values.
        std::filesystem::remove(folder_.root() / "status");
        // The shell records the terminal's modes before and after, and how the reader ended,
        // then keeps the pane open so that its state can be read.
        start("sh -c " + shellQuoted("trap : INT; stty -g > " + file("before") + "; " +
                                     reader(text) + "; echo $? > " + file("status") +
                                     "; stty -g > " + file("after") + "; exec sleep 600"));
        // Keys and signals are sent only once the reader has taken over the screen; by then the
        // modes before it have been recorded too.
        ASSERT_TRUE(TmuxSession::waitFor([&] { return readerShown() && screenHas("wpm"); }))
            << session_->capture();
        if (c.keys.empty()) {
            // The signal goes to the reader alone; sent to the pane's process it would hit the
            // recording shell instead.
            ASSERT_EQ(::kill(readerPid(), c.signal), 0);
        } else {
            session_->sendKeys(c.keys);
        }
        // The redirection creates "after" before stty has written to it, so its existence is not
        // enough: it must have content.
        ASSERT_TRUE(TmuxSession::waitFor([&] {
            return std::filesystem::exists(folder_.root() / "after") &&
                   std::filesystem::exists(folder_.root() / "status") &&
                   !readWhole(folder_.root() / "after").empty();
        })) << session_->capture();
        EXPECT_EQ(readWhole(folder_.root() / "status"), std::to_string(c.status) + "\n");
        EXPECT_EQ(readWhole(folder_.root() / "after"), readWhole(folder_.root() / "before"))
            << "terminal modes";
        EXPECT_EQ(session_->query("#{alternate_on} #{cursor_flag}"), "0 1")
            << "normal screen, cursor shown";
        std::filesystem::remove(folder_.root() / "after");
    }
}

TEST_F(TerminalReaderTest, AResizeRedrawsAroundTheNewMiddle) {
    start(reader(writeText(longFirstSentence)));
    ASSERT_TRUE(TmuxSession::waitFor([&] { return !focusedLine().empty(); }));
    // Paused, so that the frame stays the same and a changed screen is due to the resize.
    session_->sendKeys({"Space"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("Paused"); }));

    struct Case {
        int columns;
        int rows;
        int focus;
        int guideLength;  ///< the content's width: all but two columns each side, at most 96
    };
    // The focus is at half the width, rounded down. The guide is four columns shorter than the
    // screen, 44 giving 40 and 30 giving 26, until the limit takes over: 110 would give 106 and
    // gets 96.
    for (const Case& c : {Case{44, 16, 22, 40}, Case{110, 30, 55, 96}, Case{30, 8, 15, 26}}) {
        SCOPED_TRACE(c.columns);
        session_->resize(c.columns, c.rows);
        const auto redrawn = [&] {
            const auto styled = screenLines(session_->capture(true));
            const auto plain = screenLines(session_->capture());
            bool focusAt = false;
            bool guideFits = false;
            for (std::size_t i = 0; i < styled.size() && i < plain.size(); ++i) {
                focusAt = focusAt || redColumns(styled[i]) == std::vector<int>{c.focus};
                const auto tee = plain[i].find("\u252C");  // the guide's mark above the focus
                if (tee != std::string::npos) {
                    // The positions are byte offsets, and the line-drawing characters take three
                    // bytes each, so columnsOf() turns the pieces into columns before they are
                    // compared. The guide runs from its first dash to the last character that is
                    // not blank.
                    const auto start = plain[i].find("\u2500");
                    const auto end = plain[i].find_last_not_of(' ') + 1;
                    guideFits = columnsOf(plain[i].substr(0, tee)) == c.focus &&
                                columnsOf(plain[i].substr(start, end - start)) == c.guideLength;
                }
            }
            return focusAt && guideFits;
        };
        EXPECT_TRUE(TmuxSession::waitFor(redrawn)) << session_->capture();
        EXPECT_TRUE(screenHas("Paused"));
    }
}

TEST_F(TerminalReaderTest, CtrlZStopsWithTheTerminalRestoredAndFgComesBackPaused) {
    // Stopping a job and bringing it back with fg needs an interactive shell with job control.
    // Start-up files are skipped and the prompt is fixed, so the user's own setup cannot change
    // what the test waits for.
    start("env HOME=" + shellQuoted(folder_.root().string()) +
          " HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("$"); })) << session_->capture();
    session_->type(reader(writeText(longFirstSentence)) + "\n");
    ASSERT_TRUE(TmuxSession::waitFor([&] { return readerShown() && !focusedLine().empty(); }))
        << session_->capture();

    session_->sendKeys({"C-z"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return screenHas("Stopped"); })) << session_->capture();
    // "Stopped" is printed by bash after the reader has stopped, so the terminal must already be
    // restored by now; no further waiting is allowed for.
    EXPECT_EQ(session_->query("#{alternate_on} #{cursor_flag}"), "0 1");

    session_->type("fg\n");
    // All three conditions are asked of one moment: the screen taken over again, the reading
    // paused and the word drawn anew.
    EXPECT_TRUE(TmuxSession::waitFor([&] {
        return readerShown() && screenHas("Paused") && !focusedLine().empty();
    })) << session_->capture();

    // Checks that a reader which has been stopped once still gives the terminal back when it is
    // closed.
    session_->sendKeys({"q"});
    EXPECT_TRUE(TmuxSession::waitFor(
        [&] { return session_->query("#{alternate_on} #{cursor_flag}") == "0 1"; }));
}

// A book is shown before it has been read to its end, so an error can turn up while the reader
// already owns the screen. It must then leave by itself, without a key, with status 1, and with
// the screen restored.
TEST_F(TerminalReaderTest, ALongBookOpensAtItsOpeningAndOneDamagedPastItEndsWithItsError) {
    const auto book = folder_.root() / "long.epub";
    std::ofstream(book, std::ios::binary)
        << testing::zipOf(testing::epubEntries(3, testing::longChapters(8)));
    start(reader(book));
    ASSERT_TRUE(TmuxSession::waitFor([&] { return readerShown() && screenHas("Chapter 1"); }))
        << session_->capture();
    session_->sendKeys({"q"});
    ASSERT_TRUE(TmuxSession::waitFor([&] { return !readerShown(); })) << session_->capture();

    // The last chapter spoiled: its checksum fails only once the opening is being read.
    const auto damaged = folder_.root() / "damaged.epub";
    std::ofstream(damaged, std::ios::binary) << testing::bookDamagedPastItsOpening();
    const auto file = [&](const char* name) {
        return shellQuoted((folder_.root() / name).string());
    };
    start("sh -c " + shellQuoted(reader(damaged) + " 2> " + file("errors") + "; echo $? > " +
                                 file("status") + "; exec sleep 600"));
    ASSERT_TRUE(TmuxSession::waitFor([&] {
        return std::filesystem::exists(folder_.root() / "status") &&
               !readWhole(folder_.root() / "status").empty();
    })) << session_->capture();
    EXPECT_EQ(readWhole(folder_.root() / "status"), "1\n");
    // The whole content is compared, so the message must be the only thing written to standard
    // error.
    EXPECT_EQ(readWhole(folder_.root() / "errors"),
              "quillmark-read: " + std::string(damagedBookMessage) + "\n");
    EXPECT_EQ(session_->query("#{alternate_on} #{cursor_flag}"), "0 1")
        << "normal screen, cursor shown";
}

}  // namespace
}  // namespace quillmark
