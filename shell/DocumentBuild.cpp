/*
 * Turns a file into readings in one pass: read, identify, extract, build. The extraction calls
 * back with an opening, which is built and delivered at once under the same identity as the whole
 * reading that follows.
 */
#include "shell/DocumentBuild.hpp"

#include <utility>

#include "shell/ReadingPositions.hpp"

namespace quillmark {

void buildDocument(const std::string& path, const ReadingPreferences& preferences,
                   const std::function<void(DocumentStep)>& deliver,
                   const std::function<bool()>& stopped) {
    auto file = readDocumentFile(path, maxDocumentBytes);
    if (const auto* fault = std::get_if<FileFault>(&file)) {
        deliver({*fault, 1.0, {}, std::nullopt, 0});
        return;
    }
    std::string& bytes = std::get<std::string>(file);
    // Taken before `bytes` is moved away on the next line.
    const ReadingIdentity identity = readingIdentity(bytes, path);
    buildDocumentOf(std::move(bytes), path, identity, preferences, deliver, stopped);
}

void buildDocumentOf(std::string bytes, std::string_view fileName, const ReadingIdentity& identity,
                     const ReadingPreferences& preferences,
                     const std::function<void(DocumentStep)>& deliver,
                     const std::function<bool()>& stopped) {
    // The callbacks run inside `extractDocument`, so the locals captured by reference are still
    // alive.
    const ExtractionWatch watch{
        [&](Document opening, double share) {
            deliver({buildReadingWith(preferences, std::move(opening.text), opening.structure),
                     share, identity, std::move(opening.notice), 0});
        },
        stopped,
    };
    Extraction extraction = extractDocument(bytes, fileName, watch);
    // Swapping with an empty string gives up the buffer, which `clear()` may keep, before the
    // whole reading is built.
    std::string().swap(bytes);  // the bytes are not needed past here
    // Checked ahead of the error too, so a stopped extraction delivers neither an error nor a
    // partial reading.
    if (stopped()) {
        return;
    }
    if (auto* error = std::get_if<DocumentError>(&extraction)) {
        deliver({std::move(*error), 1.0, {}, std::nullopt, 0});
        return;
    }
    Document& document = std::get<Document>(extraction);
    // A document without structure counts as 0 sections.
    const std::size_t sections = document.structure ? document.structure->sections.size() : 0;
    deliver({buildReadingWith(preferences, std::move(document.text), document.structure), 1.0,
             identity, std::move(document.notice), sections});
}

}  // namespace quillmark
