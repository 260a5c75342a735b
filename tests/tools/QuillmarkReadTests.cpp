#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "tests/tools/RunProgram.hpp"

namespace quillmark {
namespace {

using nlohmann::json;
using quillmark::testing::runProgram;

json readJson(const std::vector<std::string>& args, const std::string& input = {}) {
    const auto result = runProgram(QUILLMARK_READ_PATH, args, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return json::parse(result.out);
}

TEST(QuillmarkReadJson, ReportsTokensBlocksAndFrames) {
    const json report = readJson({"--json"}, "Title\r\n\r\nBody text here.");
    EXPECT_EQ(report["tokens"], json({"Title", "Body", "text", "here", "."}));
    EXPECT_EQ(report["wordCount"], 4);
    EXPECT_EQ(report["paragraphEnds"], json({0, 4}));
    EXPECT_EQ(report["headingEnds"], json({0}));
    EXPECT_EQ(report["listItemEnds"], json::array());
    ASSERT_EQ(report["frames"].size(), 4u);
    // The end of the text is no paragraph end for the frames; the title's is.
    EXPECT_EQ(report["frames"][0],
              json({{"index", 0}, {"text", "Title"}, {"orpIndex", 1}, {"firstToken", 0},
                    {"lastToken", 0}, {"wordsInFrame", 1}, {"endsSentence", false},
                    {"endsClause", false}, {"endsParagraph", true}}));
    EXPECT_EQ(report["frames"][3]["text"], "here.");
    EXPECT_EQ(report["frames"][3]["endsParagraph"], false);
}

TEST(QuillmarkReadJson, ChunkSizeOptionAndFileArgument) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "quillmark-read-input.txt";
    std::ofstream(path) << "- one two three\n- four five six seven.";
    struct Case {
        std::string chunkSize;
        std::size_t frames;
    };
    for (const Case& c : {Case{"3", 3}, Case{"0", 7}, Case{"-5", 7}, Case{"99", 1}}) {
        SCOPED_TRACE(c.chunkSize);
        const json report = readJson({"--json", "--chunk-size", c.chunkSize, path.string()});
        EXPECT_EQ(report["frames"].size(), c.frames);
        EXPECT_EQ(report["listItemEnds"], json({3, 9}));
    }
}

json candidate(std::int64_t index, const char* reason, std::int64_t priority,
               std::int64_t durationMs) {
    return {{"tokenBoundaryIndex", index},
            {"reason", reason},
            {"priority", priority},
            {"durationMs", durationMs}};
}

TEST(QuillmarkReadJson, ReportsCandidatesAndThePlan) {
    const json report = readJson({"--json"}, "Hello world.");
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
    const Case cases[] = {
        {{}, 350, 240, {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--wpm", "5000"}, 1000, 84, {60, 60, 60, 60, 60, 60, 60, 60, 60, 260, 60, 260}},
        {{"--wpm", "7"}, 100, 840, {600, 600, 600, 600, 600, 600, 600, 600, 600, 800, 600, 1500}},
        {{"--mode", "off"}, 350, 0, {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--mode", "Deep"}, 350, 240, {171, 171, 171, 171, 171, 171, 171, 171, 171, 371, 171, 371}},
        {{"--pause-strength", "strong"}, 350, 240,
         {171, 171, 171, 171, 171, 171, 171, 171, 171, 471, 171, 471}},
        {{"--pause-strength", "loud"}, 350, 240,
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
        EXPECT_EQ(report["effectiveWpm"], std::llround(12 / (total / 60000.0)));
    }
}

TEST(QuillmarkReadJson, IllFormedInputGivesValidJson) {
    const json report = readJson({"--json"}, std::string("caf\xC3 ok\0.", 9));
    EXPECT_EQ(report["tokens"][0], "caf\xEF\xBF\xBD");
}

TEST(QuillmarkReadJson, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--json", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--json", "/nonexistent/file.txt"}, "cannot read /nonexistent/file.txt"},
        {{"--json", "/"}, "cannot read /"},
        {{"--json", "--chunk-size"}, "--chunk-size needs a whole number"},
        {{"--json", "--chunk-size", "many"}, "--chunk-size needs a whole number"},
        {{"--json", "--wpm", "fast"}, "--wpm needs a whole number"},
        {{"--json", "--mode"}, "--mode needs a value"},
        {{"file.txt"}, "--json is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = runProgram(QUILLMARK_READ_PATH, c.args, "text");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

}  // namespace
}  // namespace quillmark
