/*
 * Keeps the remembered readings on disk and no copy in memory: lookups, listings and changes each
 * start by parsing the file again in load(). A change is applied to the loaded readings and the
 * whole list is written back, so entries that load() skipped are not carried over.
 */
#include "platform/xdg/JsonPositionStore.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/xdg/AtomicFile.hpp"
#include "platform/xdg/XdgPaths.hpp"

namespace quillmark {
namespace {

/// A file larger than this is not a positions file.
constexpr std::uintmax_t maxFileBytes = 1 << 20;

}  // namespace

std::filesystem::path positionsFilePath() {
    return xdgStateHome() / "quillmark" / "positions.json";
}

JsonPositionStore::JsonPositionStore(std::filesystem::path path) : path_(std::move(path)) {}

RememberedReadings JsonPositionStore::load() const {
    std::error_code error;
    // Links are followed here, so a link to a regular file is read, while a FIFO is turned away
    // before opening it could block. A file of exactly 1 MiB still passes.
    if (!std::filesystem::is_regular_file(path_, error) ||
        std::filesystem::file_size(path_, error) > maxFileBytes || error) {
        return {};
    }
    std::ifstream in(path_, std::ios::binary);
    // With exceptions off, bad syntax or a stream that did not open yields a discarded value,
    // which fails is_object() below.
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    if (!stored.is_object() || !stored.contains("positions") || !stored["positions"].is_array()) {
        return {};
    }
    std::vector<RememberedReading> entries;
    for (const nlohmann::json& entry : stored["positions"]) {
        // The null default makes a missing key fail its type test, so one malformed entry is
        // skipped and the others are kept. A frame of 12 passes; 12.0 is a float and does not.
        if (entry.is_object() && entry.value("hash", nlohmann::json()).is_string() &&
            entry.value("path", nlohmann::json()).is_string() &&
            entry.value("frame", nlohmann::json()).is_number_integer()) {
            entries.push_back({{entry["hash"].get<std::string>(), entry["path"].get<std::string>()},
                               entry["frame"].get<std::int64_t>()});
        }
    }
    return RememberedReadings(entries);
}

std::optional<std::int64_t> JsonPositionStore::position(const ReadingIdentity& identity) {
    return load().position(identity);
}

std::error_code JsonPositionStore::remember(const ReadingIdentity& identity,
                                            std::int64_t frameIndex) {
    RememberedReadings readings = load();
    readings.remember(identity, frameIndex);
    nlohmann::json positions = nlohmann::json::array();
    for (const RememberedReading& entry : readings.entries()) {
        positions.push_back({{"hash", entry.identity.textHash},
                             {"path", entry.identity.path},
                             {"frame", entry.frameIndex}});
    }
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    // The replace handler substitutes U+FFFD for bytes that are not UTF-8, which a path may hold;
    // the default handler would throw.
    return writeFileAtomically(
        path_, nlohmann::json({{"positions", positions}})
                       .dump(1, ' ', false, nlohmann::json::error_handler_t::replace) +
                   "\n");
}

std::vector<RememberedReading> JsonPositionStore::recent() {
    return load().entries();
}

}  // namespace quillmark
