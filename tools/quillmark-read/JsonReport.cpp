#include "tools/quillmark-read/JsonReport.hpp"

#include "engine/Player.hpp"
#include "pauses/Blocks.hpp"
#include "pauses/PauseCandidates.hpp"
#include "text/Text.hpp"
#include "tools/quillmark-read/OptionsReading.hpp"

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

nlohmann::ordered_json candidatesJson(const std::vector<PauseCandidate>& candidates) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PauseCandidate& c : candidates) {
        list.push_back({{"tokenBoundaryIndex", c.tokenBoundaryIndex},
                        {"reason", rawValue(c.reason)},
                        {"priority", c.priority},
                        {"durationMs", c.durationMs}});
    }
    return list;
}

}  // namespace

nlohmann::ordered_json jsonReport(std::string_view rawText, const ReadOptions& options) {
    const ValidUtf8 valid(rawText);
    const std::string_view text = valid.view();

    OptionsReading reading(text, options);
    const Player& player = reading.player();
    const std::vector<std::string>& tokens = player.tokens();

    nlohmann::ordered_json report;
    report["tokens"] = tokens;
    report["wordCount"] = player.wordCount();
    report["paragraphEnds"] = paragraphEndIndices(text, tokens);
    report["headingEnds"] = headingEndIndices(text, tokens);
    report["listItemEnds"] = listItemEndIndices(text, tokens);
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    nlohmann::ordered_json durations = nlohmann::ordered_json::array();
    for (const Frame& f : player.frames()) {
        frames.push_back(frameJson(f));
        durations.push_back(player.frameDurationMs(f.index, false));
    }
    report["frames"] = std::move(frames);

    const std::vector<PauseCandidate> candidates = detectCandidates(text, tokens);
    const SmartPausePlan& plan = player.plan();
    report["candidates"] = candidatesJson(candidates);
    report["resolved"] = candidatesJson(resolveCandidates(candidates));
    report["plan"] = {{"budgetMs", plan.budgetMs},
                      {"totalPauseMs", plan.totalPauseMs},
                      {"selected", candidatesJson(plan.selected)},
                      {"skipped", candidatesJson(plan.skipped)}};

    report["wpm"] = player.wpm();
    report["chunkSize"] = player.chunkSize();
    report["frameDurationsMs"] = std::move(durations);
    report["plannedTotalMs"] = player.plannedTotalMs();
    report["effectiveWpm"] = player.effectiveWpm();
    return report;
}

}  // namespace quillmark
