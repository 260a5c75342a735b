#include "tools/quillmark-read/JsonReport.hpp"

#include "engine/Frames.hpp"
#include "engine/Text.hpp"
#include "engine/Tokens.hpp"
#include "pauses/Blocks.hpp"

namespace quillmark {
namespace {

nlohmann::ordered_json frameJson(const Frame& f) {
    return {{"index", f.index},
            {"text", f.text},
            {"orpIndex", f.orpIndex},
            {"firstToken", f.firstToken},
            {"lastToken", f.lastToken},
            {"wordsInFrame", f.wordsInFrame},
            {"endsSentence", f.endsSentence},
            {"endsClause", f.endsClause},
            {"endsParagraph", f.endsParagraph}};
}

}  // namespace

nlohmann::ordered_json jsonReport(std::string_view rawText, const ReadOptions& options) {
    const ValidUtf8 valid(rawText);
    const std::string_view text = valid.view();
    const std::vector<std::string> tokens = tokenize(text);
    const std::vector<std::int64_t> paragraphEnds = paragraphEndIndices(text, tokens);

    // A reading treats the end of the text as no paragraph end.
    std::vector<std::int64_t> innerParagraphEnds = paragraphEnds;
    std::erase(innerParagraphEnds, static_cast<std::int64_t>(tokens.size()) - 1);
    const std::vector<Frame> frames = buildFrames(tokens, options.chunkSize, innerParagraphEnds);

    nlohmann::ordered_json report;
    report["tokens"] = tokens;
    report["wordCount"] = countWordTokens(tokens);
    report["paragraphEnds"] = paragraphEnds;
    report["headingEnds"] = headingEndIndices(text, tokens);
    report["listItemEnds"] = listItemEndIndices(text, tokens);
    nlohmann::ordered_json framesJson = nlohmann::ordered_json::array();
    for (const Frame& f : frames) {
        framesJson.push_back(frameJson(f));
    }
    report["frames"] = std::move(framesJson);
    return report;
}

}  // namespace quillmark
