/*
 * Streams one reading as a single JSON object: tokens and block ends, frames, pause candidates,
 * the plan, then the timings. Each helper writes one nested piece into the shared JsonWriter, so
 * the order of the calls is the order of the output. Nothing is gathered first, and every object
 * or array must be closed before the next key of the one around it.
 */
#include "tools/quillmark-read/JsonReport.hpp"

#include "engine/Player.hpp"
#include "pauses/PauseCandidates.hpp"
#include "text/Text.hpp"
#include "tools/quillmark-read/JsonWriter.hpp"
#include "tools/quillmark-read/OptionsReading.hpp"

namespace quillmark {
namespace {

void writeFrame(JsonWriter& json, const Frame& f) {
    json.beginObject();
    json.field("index", f.index);
    json.field("text", std::string_view(f.text));
    json.field("orpIndex", f.orpIndex);
    json.field("firstToken", f.firstToken);
    json.field("lastToken", f.lastToken);
    json.field("wordsInFrame", f.wordsInFrame);
    json.field("endsSentence", f.endsSentence);
    json.field("endsClause", f.endsClause);
    json.field("endsParagraph", f.endsParagraph);
    json.endObject();
}

void writeCandidates(JsonWriter& json, std::string_view name,
                     const std::vector<PauseCandidate>& candidates) {
    // The key stays pending until beginArray takes it, so the array becomes its value. An empty
    // list still writes the key, with [].
    json.key(name);
    json.beginArray();
    for (const PauseCandidate& c : candidates) {
        json.beginObject();
        json.field("tokenBoundaryIndex", c.tokenBoundaryIndex);
        json.field("reason", rawValue(c.reason));
        json.field("priority", c.priority);
        json.field("durationMs", c.durationMs);
        json.endObject();
    }
    json.endArray();
}

void writeIndices(JsonWriter& json, std::string_view name,
                  const std::vector<std::int64_t>& indices) {
    json.key(name);
    json.beginArray();
    for (const std::int64_t index : indices) {
        json.value(index);
    }
    json.endArray();
}

}  // namespace

void writeJsonReport(std::string_view rawText, const ReadOptions& options, std::FILE* out,
                     const std::optional<TextStructure>& structure) {
    // Holds the text that the reading views, so it has to be declared first and destroyed last.
    const ValidUtf8 valid(rawText);
    OptionsReading reading(valid.view(), options, structure);
    const Player& player = reading.player();

    // Its destructor flushes, so the last buffered bytes reach `out` when this function returns.
    JsonWriter json(out);
    json.beginObject();
    json.key("tokens");
    json.beginArray();
    for (const std::string_view token : player.tokens()) {
        json.value(token);
    }
    json.endArray();
    json.field("wordCount", player.wordCount());
    writeIndices(json, "paragraphEnds", player.blocks().paragraphs);
    writeIndices(json, "headingEnds", player.blocks().headings);
    writeIndices(json, "listItemEnds", player.blocks().listItems);
    json.key("frames");
    json.beginArray();
    for (const Frame& f : player.frames()) {
        writeFrame(json, f);
    }
    json.endArray();

    // Detected afresh from the player's tokens and blocks, so that the report shows the candidates
    // before resolution beside the resolved ones.
    writeCandidates(json, "candidates", detectCandidates(player.tokens(), player.blocks()));
    writeCandidates(json, "resolved", player.resolvedCandidates());
    const SmartPausePlan& plan = player.plan();
    json.key("plan");
    json.beginObject();
    json.field("budgetMs", plan.budgetMs);
    json.field("totalPauseMs", plan.totalPauseMs);
    // Written before endObject, so that both lists are keys of "plan" and not of the report.
    writeCandidates(json, "selected", plan.selected);
    writeCandidates(json, "skipped", plan.skipped);
    json.endObject();

    json.field("wpm", player.wpm());
    json.field("chunkSize", player.chunkSize());
    json.key("frameDurationsMs");
    json.beginArray();
    // One number a frame, in the order of "frames", so that the two arrays match by position.
    for (std::size_t i = 0; i < player.frames().size(); ++i) {
        json.value(player.frameDurationMs(static_cast<std::int64_t>(i), false));
    }
    json.endArray();
    json.field("plannedTotalMs", player.plannedTotalMs());
    json.field("effectiveWpm", player.effectiveWpm());
    json.endObject();
    // Follows the closed top-level object; raw() adds no comma.
    json.raw("\n");
}

}  // namespace quillmark
