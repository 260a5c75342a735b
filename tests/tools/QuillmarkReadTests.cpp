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
