/*
 * Runs the built quillmark-read program as a child process and checks its exit code, standard
 * output and standard error. Most report tests go through `readJson`, which parses the `--json`
 * output, while the `--explain` tests compare the whole printed table, so a change of wording or
 * column width shows there. The expected numbers hang together: token indices place the pause
 * candidates, the token count and speed give the budget, and granted pauses lengthen the frames.
 * Exit code 2 stands for arguments or paths that cannot be used, and 1 for input that was reached
 * but cannot be read, or for a missing terminal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunProgram.hpp"

namespace quillmark {
namespace {

using nlohmann::json;
using quillmark::testing::runProgram;

// Checks the exit code with EXPECT because gtest's ASSERT macros need a function that returns
// void. After a failed run the parse still happens, and on empty output it throws, which gtest
// reports as a second failure of the same test.
json readJson(const std::vector<std::string>& args, const std::string& input = {}) {
    const auto result = runProgram(QUILLMARK_READ_PATH, args, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return json::parse(result.out);
}

// Builds the object a report holds for one pause candidate. nlohmann::json compares objects by key
// and value, so the order of the fields here does not matter, but a field added to the report has
// to be added here too.
json candidate(std::int64_t index, const char* reason, std::int64_t priority,
               std::int64_t durationMs) {
    return {{"tokenBoundaryIndex", index},
            {"reason", reason},
            {"priority", priority},
            {"durationMs", durationMs}};
}

TEST(QuillmarkReadJson, ReportsTokensBlocksAndFrames) {
    const json report = readJson({"--json"}, "Title\r\n\r\nBody text here.");
    EXPECT_EQ(report["tokens"], json({"Title", "Body", "text", "here", "."}));
    // Five tokens but four words, since the lone full stop is not counted. The ends below are
    // token indices, not word or character positions: 0 is "Title" and 4 is the full stop.
    EXPECT_EQ(report["wordCount"], 4);
    EXPECT_EQ(report["paragraphEnds"], json({0, 4}));
    // json::array states outright that the one-element list is an array, instead of leaving that
    // to how the constructor reads single braces.
    EXPECT_EQ(report["headingEnds"], json::array({0}));
    EXPECT_EQ(report["listItemEnds"], json::array());
    ASSERT_EQ(report["frames"].size(), 4u);
    // The end of the text is no paragraph end for the frames; the title's is.
    EXPECT_EQ(report["frames"][0], json({{"index", 0},
                                         {"text", "Title"},
                                         {"orpIndex", 1},
                                         {"firstToken", 0},
                                         {"lastToken", 0},
                                         {"wordsInFrame", 1},
                                         {"endsSentence", false},
                                         {"endsClause", false},
                                         {"endsParagraph", true}}));
    EXPECT_EQ(report["frames"][3]["text"], "here.");
    EXPECT_EQ(report["frames"][3]["endsParagraph"], false);
}

TEST(QuillmarkReadJson, ReportsTheWordsOfScriptsWrittenWithoutSpaces) {
    const json report = readJson({"--json", "--chunk-size", "3"}, "你好吗？我很好。他说，好。");
    // Four of the eleven tokens are marks, which leaves the seven words expected below.
    EXPECT_EQ(report["tokens"],
              json({"你好", "吗", "？", "我", "很好", "。", "他", "说", "，", "好", "。"}));
    EXPECT_EQ(report["wordCount"], 7);
    std::vector<std::string> texts;
    for (const json& frame : report["frames"]) {
        texts.push_back(frame["text"]);
    }
    // A frame may hold three words, yet the first two hold only two each, because a sentence end
    // closes a frame early. The clause comma does not: the third frame runs across it and takes
    // all three words.
    EXPECT_EQ(texts, (std::vector<std::string>{"你好吗？", "我很好。", "他说，好。"}));
    EXPECT_EQ(report["frames"][0]["endsSentence"], true);
    EXPECT_EQ(report["candidates"][0], candidate(2, "question", 75, 500));
}

TEST(QuillmarkReadJson, WritesTheGoldenReportsByteForByte) {
    // Each golden file is the report of its text and options as first written, a whole JSON
    // tree built and then printed: the output must stay the same to the byte.
    const std::filesystem::path source = QUILLMARK_SOURCE_DIR;
    const std::filesystem::path golden = source / "tests/tools/golden";
    struct Case {
        std::filesystem::path text;
        std::vector<std::string> options;
        const char* report;
    };
    // Each of the two texts is run once with the defaults and once with options that differ from
    // them, so a changed default and an ignored option both show up as a difference.
    const Case cases[] = {
        {source / "samples/welcome.txt", {}, "welcome.json"},
        {source / "samples/welcome.txt",
         {"--mode", "off", "--wpm", "100", "--chunk-size", "2"},
         "welcome-off-slow.json"},
        {golden / "mixed.txt", {}, "mixed.json"},
        {golden / "mixed.txt",
         {"--chunk-size", "3", "--mode", "deep", "--wpm", "600", "--pause-strength", "strong"},
         "mixed-chunks-deep.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        std::vector<std::string> args{"--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.text.string());
        const auto result = runProgram(QUILLMARK_READ_PATH, args, "");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Opened as binary so that no line end is translated before the byte comparison.
        std::ifstream file(golden / c.report, std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(file), {}};
        // A golden file that is missing reads as an empty string, so this tells a wrong path apart
        // from a report that really differs.
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(result.out == expected) << "the report differs from " << c.report;
    }
}

TEST(QuillmarkReadJson, ChunkSizeOptionAndFileArgument) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "quillmark-read-input.txt";
    // The stream is a temporary and is closed at the end of this statement, so the text is on disk
    // before the program opens it.
    std::ofstream(path) << "- one two three\n- four five six seven.";
    struct Case {
        std::string chunkSize;
        std::size_t frames;
    };
    // The text has seven words, so a size of 3 gives ceil(7 / 3) = 3 frames. Sizes of 0 and -5 act
    // as 1 instead of being refused. At 99 one frame holds everything, which shows that the end of
    // a list item does not close a frame.
    for (const Case& c : {Case{"3", 3}, Case{"0", 7}, Case{"-5", 7}, Case{"99", 1}}) {
        SCOPED_TRACE(c.chunkSize);
        const json report = readJson({"--json", "--chunk-size", c.chunkSize, path.string()});
        EXPECT_EQ(report["frames"].size(), c.frames);
        // The dashes that open the items are tokens as well: the first item takes indices 0 to 3
        // and the second 4 to 9, with the full stop last. The chunk size changes the frames but
        // not these indices.
        EXPECT_EQ(report["listItemEnds"], json({3, 9}));
    }
}

TEST(QuillmarkReadJson, ReportsCandidatesAndThePlan) {
    const json report = readJson({"--json"}, "Hello world.");
    // The full stop ends both the sentence and the text, so token 2 gets two candidates. Only the
    // one with the higher priority, 90 against 55, goes on to `resolved` and the plan.
    EXPECT_EQ(report["candidates"], json({candidate(2, "sentence_end", 55, 350),
                                          candidate(2, "paragraph_boundary", 90, 700)}));
    EXPECT_EQ(report["resolved"], json({candidate(2, "paragraph_boundary", 90, 700)}));
    // 3 tokens at 350 wpm in balanced mode: a budget of nearest(3 × 171.43 × 0.1) = 51 ms.
    EXPECT_EQ(report["plan"], json({{"budgetMs", 51},
                                    {"totalPauseMs", 0},
                                    {"selected", json::array()},
                                    {"skipped", {candidate(2, "paragraph_boundary", 90, 700)}}}));
}

TEST(QuillmarkReadJson, SpeedModeAndPauseStrengthReachThePlayer) {
    struct Case {
        std::vector<std::string> args;
        std::int64_t wpm;
        std::int64_t budgetMs;
        json durations;
    };
    const std::string text = "One two three four five six seven eight nine ten. Eleven twelve.";
    // The text has 14 tokens, 12 words and so 12 frames. At 350 wpm a word takes 171.43 ms and the
    // budget is 14 × 171.43 × 0.1 = 240. A sentence end adds 200 ms, or 300 when strong, even with
    // the mode off. Speeds are held to 100 to 1000. "Deep" and "loud" are not recognised and give
    // the default results. Only at 100 wpm does the budget of 840 admit the last pause of 700,
    // hence 600 + 200 + 700 = 1500.
    const Case cases[] = {
        {{}, 350, 240, {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--wpm", "5000"}, 1000, 84, {60, 60, 60, 60, 60, 60, 60, 60, 60, 260, 60, 260}},
        {{"--wpm", "7"}, 100, 840, {600, 600, 600, 600, 600, 600, 600, 600, 600, 800, 600, 1500}},
        {{"--mode", "off"}, 350, 0, {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--mode", "Deep"},
         350,
         240,
         {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--pause-strength", "strong"},
         350,
         240,
         {171, 171, 171, 171, 171, 171, 171, 171, 171, 471, 171, 471}},
        {{"--pause-strength", "loud"},
         350,
         240,
         {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json report = readJson(args, text);
        EXPECT_EQ(report["wpm"], c.wpm);
        EXPECT_EQ(report["chunkSize"], 1);
        EXPECT_EQ(report["plan"]["budgetMs"], c.budgetMs);
        EXPECT_EQ(report["frameDurationsMs"], c.durations);
        std::int64_t total = 0;
        for (const auto& d : report["frameDurationsMs"]) {
            total += d.get<std::int64_t>();
        }
        EXPECT_EQ(report["plannedTotalMs"], total);
        // The effective speed counts the 12 words, not the 14 tokens, over the planned time. By
        // default that is 10 × 171 + 2 × 371 = 2452 ms, and 12 words in that time round to 294
        // wpm.
        EXPECT_EQ(report["effectiveWpm"], std::llround(12 / (total / 60000.0)));
    }
}

TEST(QuillmarkReadJson, IllFormedInputGivesValidJson) {
    // One stray byte in a text long enough to still count as text.
    std::string input = "caf\xC3 ";
    // The padding brings the input to 215 bytes with a single ill-formed one. A shorter text with
    // a greater share of such bytes is refused, as the Latin-1 case of the next test shows.
    for (int i = 0; i < 70; ++i) {
        input += "ok ";
    }
    // The parse inside `readJson` is part of the check, since nlohmann::json rejects strings that
    // are not valid UTF-8. The 0xC3 has no continuation byte after it and comes out as U+FFFD.
    const json report = readJson({"--json"}, input);
    EXPECT_EQ(report["tokens"][0], "caf\xEF\xBF\xBD");
}

TEST(QuillmarkRead, RefusesBytesThatAreNotTextFromAFileOrStandardInput) {
    using namespace std::string_literals;
    const auto path = std::filesystem::path(::testing::TempDir()) / "quillmark-read-binary";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The `s` suffix keeps the zero bytes, which would end a plain literal. In the Latin-1 sample
    // an "e" and an "a" are written as \x65 and \x61, because either letter is a hex digit and
    // would be read as part of the escape before it.
    const Case inputs[] = {
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0"s},
        {"UTF-16 without a byte-order mark", "W\0o\0r\0d\0s\0 \0t\0o\0 \0r\0e\0a\0d\0"s},
        {"Latin-1", "Caf\xE9 cr\xE8me br\xFBl\xE9\x65 \xE0 la fran\xE7\x61ise"},
    };
    for (const Case& input : inputs) {
        std::ofstream(path, std::ios::binary) << input.bytes;
        // The empty argument list starts the terminal reader, which has to refuse the bytes before
        // it needs a terminal. With the three inputs and two sources this makes 18 runs.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--json"}, {"--explain"}, {}}) {
            for (const bool fromFile : {true, false}) {
                SCOPED_TRACE(std::string(input.name) + (fromFile ? " in a file" : " on stdin") +
                             (args.empty() ? " for the reader" : " for " + args[0]));
                std::vector<std::string> command = args;
                if (fromFile) {
                    command.push_back(path.string());
                }
                const auto result =
                    runProgram(QUILLMARK_READ_PATH, command, fromFile ? "" : input.bytes);
                // The path could be opened and its content was turned down, so the code is 1 and
                // not the 2 given for a path that cannot be read.
                EXPECT_EQ(result.exitCode, 1);
                EXPECT_NE(result.err.find("This file has no text to read"), std::string::npos)
                    << result.err;
                EXPECT_TRUE(result.out.empty());
            }
        }
    }
    std::filesystem::remove(path);
}

TEST(QuillmarkReadJson, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The path "/" exists but is a directory, so reading it has to fail like a missing file. The
    // speed option is refused without a report mode, and the message names the preferences as the
    // place for it.
    const Case cases[] = {
        {{"--json", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--json", "/nonexistent/file.txt"}, "cannot read /nonexistent/file.txt"},
        {{"--json", "/"}, "cannot read /"},
        {{"--json", "--chunk-size"}, "--chunk-size needs a whole number"},
        {{"--json", "--chunk-size", "many"}, "--chunk-size needs a whole number"},
        {{"--json", "--wpm", "fast"}, "--wpm needs a whole number"},
        {{"--json", "--mode"}, "--mode needs a value"},
        {{"--json", "--explain"}, "--json and --explain cannot be combined"},
        {{"--explain", "a.txt", "b.txt"}, "only one file can be read"},
        {{"--wpm", "500", "file.txt"},
         "--wpm is for --json and --explain; the reader takes its settings from the preferences"},
        {{"/nonexistent/file.txt"}, "cannot read /nonexistent/file.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Standard input always has text here, so a refusal cannot come from empty input.
        const auto result = runProgram(QUILLMARK_READ_PATH, c.args, "text");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(QuillmarkReadExplain, TabulatesEveryCandidateWithWhatItWasGrantedOrWhyNot) {
    // Deep at 300 wpm over 23 tokens: a budget of 23 × 200 × 0.18 = 828 ms and a cap of 520.
    // The title's section pause (900, capped) comes first; the paragraph's would overrun the
    // budget; the question is within 8 tokens of the title; the sentence end does not fit either.
    const auto result = runProgram(
        QUILLMARK_READ_PATH, {"--explain", "--wpm", "300", "--mode", "deep"},
        "Notes\n\nIs it late? We left the house at nine and ran to the old station. Then the "
        "rain came.\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The rows follow the token order, not the order in which pauses were granted. After the
    // title's 520 ms, 308 remain, less than the 350 the sentence end asks for. Token 22 has a
    // single row because its paragraph boundary outranks the sentence end there. The speed is 20
    // words over 5470 ms, which gives 219.
    EXPECT_EQ(result.out,
              "Smart pauses at 300 wpm in mode deep, over 23 tokens (20 words)\n"
              "Budget 828 ms = 23 tokens x 200.00 ms x 0.18; granted 520 ms, 308 ms left\n"
              "Each pause at most 520 ms (2.6 word times), 8 tokens or more apart\n"
              "Planned 5470 ms: 219 effective wpm (the status row and --json; the summary "
              "divides the words by the time the reading took)\n"
              "\n"
              "after  token             reason              proposed  granted  skipped because\n"
              "    0  Notes             section_boundary      900 ms   520 ms\n"
              "    4  ?                 question              500 ms        -  too close to a "
              "pause granted before it\n"
              "   17  .                 sentence_end          350 ms        -  over the budget\n"
              "   22  .                 paragraph_boundary    700 ms        -  over the budget\n");
}

TEST(QuillmarkReadExplain, ChineseTokensAndTheirMarksInColumns) {
    // «？» ends a question and «。» a sentence; a wide mark takes two of the token's columns.
    const auto result =
        runProgram(QUILLMARK_READ_PATH, {"--explain", "--wpm", "300", "--mode", "deep"},
                   "你好吗？我很好。他说，我们走吧；但是不去。");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The last token wins although it comes last, because its paragraph boundary has the highest
    // priority. It takes 520 of the 576 ms, and the 56 left cover neither earlier pause. Those two
    // are more than 8 tokens away, so the budget is the reason given. The clause marks yield no
    // row. The speed is 11 words in 3520 ms, 187.5, rounded up to 188.
    EXPECT_EQ(result.out,
              "Smart pauses at 300 wpm in mode deep, over 16 tokens (11 words)\n"
              "Budget 576 ms = 16 tokens x 200.00 ms x 0.18; granted 520 ms, 56 ms left\n"
              "Each pause at most 520 ms (2.6 word times), 8 tokens or more apart\n"
              "Planned 3520 ms: 188 effective wpm (the status row and --json; the summary "
              "divides the words by the time the reading took)\n"
              "\n"
              "after  token             reason              proposed  granted  skipped because\n"
              "    2  ？                question              500 ms        -  over the budget\n"
              "    5  。                sentence_end          350 ms        -  over the budget\n"
              "   15  。                paragraph_boundary    700 ms   520 ms\n");
}

TEST(QuillmarkReadExplain, ModeOffAndATextWithoutCandidates) {
    const auto off =
        runProgram(QUILLMARK_READ_PATH, {"--explain", "--mode", "off"}, "Hello there world.");
    // Mode off still lists its candidates and refuses them against a budget of 0. The 200 ms at
    // the sentence end is no smart pause and stays: 3 × 171 + 200 = 713.
    EXPECT_EQ(off.out,
              "Smart pauses at 350 wpm in mode off, over 4 tokens (3 words)\n"
              "Mode off grants no smart pauses: budget 0 ms\n"
              "Planned 713 ms: 252 effective wpm (the status row and --json; the summary divides "
              "the words by the time the reading took)\n"
              "\n"
              "after  token             reason              proposed  granted  skipped because\n"
              "    3  .                 paragraph_boundary    700 ms        -  over the budget\n");
    const auto none = runProgram(QUILLMARK_READ_PATH, {"--explain", "--wpm", "100"}, "");
    // An empty text is a valid input for a report. With no words and no time there is nothing to
    // divide, so the effective speed shown is the speed that was set, and a sentence stands in
    // place of the table.
    EXPECT_EQ(none.out,
              "Smart pauses at 100 wpm in mode balanced, over 0 tokens (0 words)\n"
              "Budget 0 ms = 0 tokens x 600.00 ms x 0.1; granted 0 ms, 0 ms left\n"
              "Each pause at most 1080 ms (1.8 word times), 12 tokens or more apart\n"
              "Planned 0 ms: 100 effective wpm (the status row and --json; the summary divides "
              "the words by the time the reading took)\n"
              "\n"
              "No pause candidates.\n");
}

std::string documentFixture(const std::string& name) {
    return (std::filesystem::path(QUILLMARK_DOCUMENT_FIXTURES) / name).string();
}

TEST(QuillmarkReadDocuments, ADocumentsHeadingsAreItsSectionBoundaries) {
    const json plain = readJson({"--json", documentFixture("harbour.txt")});
    for (const char* name : {"harbour.md", "harbour.html"}) {
        SCOPED_TRACE(name);
        const json report = readJson({"--json", documentFixture(name)});
        // The plain text serves as the reference: markup must neither add tokens nor lose them, or
        // the heading indices below would point at other words.
        EXPECT_EQ(report["tokens"], plain["tokens"]);
        const auto& tokens = report["tokens"];
        // Stops the test before the two entries are indexed. Each is the index of the last token
        // of a heading, so the names below are last words of headings.
        ASSERT_EQ(report["headingEnds"].size(), 2u);
        EXPECT_EQ(tokens[report["headingEnds"][0].get<std::size_t>()], "Harbour");
        EXPECT_EQ(tokens[report["headingEnds"][1].get<std::size_t>()], "Left");

        const auto explained =
            runProgram(QUILLMARK_READ_PATH, {"--explain", "--mode", "deep", documentFixture(name)});
        EXPECT_EQ(explained.exitCode, 0);
        for (const auto& heading : report["headingEnds"]) {
            // Rebuilds the start of a table row, the token index, two spaces and the token, so the
            // search depends on the column layout of `--explain`.
            const std::string row = std::to_string(heading.get<int>()) + "  " +
                                    tokens[heading.get<std::size_t>()].get<std::string>();
            const std::size_t at = explained.out.find(row);
            ASSERT_NE(at, std::string::npos) << row << "\n" << explained.out;
            const std::string line = explained.out.substr(at, explained.out.find('\n', at) - at);
            EXPECT_NE(line.find("section_boundary"), std::string::npos) << line;
        }
    }
    // The page's scripts are left out, and the reader is told once.
    const auto html = runProgram(QUILLMARK_READ_PATH, {"--json", documentFixture("harbour.html")});
    // The notice goes to standard error, which leaves standard output as pure JSON; `readJson` has
    // already parsed the report of this page above. Comparing the whole stream also proves that
    // the notice comes once.
    EXPECT_EQ(html.err, "quillmark-read: Scripts in this page are not run\n");
}

TEST(QuillmarkReadDocuments, ADocumentThatCannotBeReadSaysWhy) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "quillmark-read-binary.txt";
    // The length of 11 keeps the three zero bytes at the end. The name ends in .txt, so the
    // refusal has to come from the content and not from the extension.
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n\0\0\0", 11);
    struct Case {
        std::string file;
        std::string message;
    };
    for (const Case& c : {Case{documentFixture("locked.pdf"), "This PDF is locked with a password"},
                          Case{path.string(), "This file has no text to read"}}) {
        SCOPED_TRACE(c.file);
        for (const char* mode : {"--json", "--explain"}) {
            const auto result = runProgram(QUILLMARK_READ_PATH, {mode, c.file});
            EXPECT_EQ(result.exitCode, 1);
            // The whole stream is compared, so a document error is one line with the program's
            // name in front and no usage text after it.
            EXPECT_EQ(result.err, "quillmark-read: " + c.message + "\n");
            EXPECT_TRUE(result.out.empty());
        }
    }
}

TEST(QuillmarkReadHelp, DescribesTheReaderItsKeysAndTheReports) {
    // The second command line also holds an option that is refused with exit code 2 elsewhere;
    // asking for help takes precedence over it.
    for (const auto& args : {std::vector<std::string>{"--help"},
                             std::vector<std::string>{"--json", "--help", "--frobnicate"}}) {
        const auto result = runProgram(QUILLMARK_READ_PATH, args);
        EXPECT_EQ(result.exitCode, 0);
        for (const char* part : {"usage: quillmark-read [FILE]", "--explain", "--json", "Escape, q",
                                 "defaults.json"}) {
            EXPECT_NE(result.out.find(part), std::string::npos) << part;
        }
    }
}

TEST(QuillmarkReadHelp, TheHelpAndTheErrorsSpeakTheUsersLanguage) {
    struct Case {
        std::vector<std::string> environment;
        std::string usage;       // the help's first line
        std::string key;         // a line of the help's keys
        std::string usageError;  // for --wpm without a number
        std::string locked;      // for a locked PDF
    };
    // LANGUAGE comes before LC_ALL, then LC_MESSAGES, then LANG. Each case after the first empties
    // the variables that rank above the one it tests, so that settings inherited from the machine
    // running the tests cannot decide the language.
    const Case cases[] = {
        {{"LANGUAGE=de"},
         "Aufruf: quillmark-read [DATEI]\n",
         "\n  Esc, q         schließen\n",
         "quillmark-read: --wpm braucht eine ganze Zahl\n",
         "quillmark-read: Dieses PDF ist mit einem Passwort gesperrt\n"},
        {{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=fr_FR.UTF-8"},
         "usage : quillmark-read [FICHIER]\n",
         "\n  Échap, q       fermer\n",
         "quillmark-read: --wpm attend un nombre entier\n",
         "quillmark-read: Ce PDF est verrouillé par un mot de passe\n"},
        {{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=es_ES.UTF-8"},
         "uso: quillmark-read [ARCHIVO]\n",
         "\n  Esc, q         cerrar\n",
         "quillmark-read: --wpm necesita un número entero\n",
         "quillmark-read: Este PDF está bloqueado con una contraseña\n"},
        {{"LANGUAGE=", "LC_ALL=C"},
         "usage: quillmark-read [FILE]\n",
         "\n  Escape, q      close\n",
         "quillmark-read: --wpm needs a whole number\n",
         "quillmark-read: This PDF is locked with a password\n"},
    };
    // Goes through env, which takes the NAME=value arguments first, then the program and its own
    // arguments. The order of the three insertions is therefore fixed, and the variables reach
    // only the child process.
    const auto run = [](const Case& c, std::vector<std::string> args) {
        std::vector<std::string> command = c.environment;
        command.emplace_back(QUILLMARK_READ_PATH);
        command.insert(command.end(), args.begin(), args.end());
        return runProgram("/usr/bin/env", command);
    };
    for (const Case& c : cases) {
        // The last variable of each case is the one that decides its language, so it is enough to
        // name the case.
        SCOPED_TRACE(c.environment.back());
        const auto help = run(c, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        // Calling rfind with position 0 tests for a prefix: it matches at the very start or not at
        // all, without searching the rest.
        EXPECT_EQ(help.out.rfind(c.usage, 0), 0U) << help.out;
        EXPECT_NE(help.out.find(c.key), std::string::npos) << help.out;
        // Option names stay the same in every language; only the text around them is translated.
        EXPECT_NE(help.out.find("--pause-strength S"), std::string::npos) << help.out;

        const auto wrong = run(c, {"--json", "--wpm", "fast"});
        EXPECT_EQ(wrong.exitCode, 2);
        // A wrong argument prints its message and then the usage line straight after it, both
        // translated. The locked document below prints its message alone.
        EXPECT_EQ(wrong.err.rfind(c.usageError + c.usage, 0), 0U) << wrong.err;

        const auto locked = run(c, {"--json", documentFixture("locked.pdf")});
        EXPECT_EQ(locked.exitCode, 1);
        EXPECT_EQ(locked.err, c.locked);
    }
}

TEST(QuillmarkReadHelp, SaysItsVersion) {
    const auto result = runProgram(QUILLMARK_READ_PATH, {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // The whole output is compared, so this string has to change together with the program's
    // version.
    EXPECT_EQ(result.out, "quillmark-read 0.1.0\n");
}

TEST(QuillmarkReadTerminal, SaysWhyItCannotStart) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    // Input made only of whitespace counts as nothing to read. The second case does supply words,
    // so its failure can only come from the terminal, which the reader needs for its keys as
    // standard input is taken by the text.
    const Case cases[] = {
        {QUILLMARK_READ_PATH, {}, " \n\t ", "standard input has nothing to read"},
        // A new session has no controlling terminal to read on.
        {"/usr/bin/setsid", {QUILLMARK_READ_PATH}, "Some words to read.", "no terminal to read on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = runProgram(c.program, c.args, c.input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

}  // namespace
}  // namespace quillmark
