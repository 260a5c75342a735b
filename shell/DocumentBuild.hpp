#pragma once

// A document file opened on a build's thread: read, extracted and built into its reading, a
// long document's opening first, so that the reader starts while the rest is extracted.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "documents/Document.hpp"
#include "engine/Reading.hpp"
#include "platform/DocumentFile.hpp"
#include "platform/PositionStore.hpp"
#include "shell/Preferences.hpp"

namespace quillmark {

/// One step of a document's opening.
struct DocumentStep {
    /// Why the file cannot be read, or a reading of it.
    std::variant<FileFault, DocumentError, Reading> outcome;
    /// The share of the whole document that the reading holds: below 1 for its opening.
    double share = 1.0;
    /// With each reading: the file's identity (the digest of its bytes, with its path).
    ReadingIdentity identity;
    /// With each reading: what the reader is told once (text read with replacements, scripts
    /// left out), as far as the extraction has gone.
    std::optional<std::string> notice;
    /// With the whole reading: the document's sections.
    std::size_t sections = 0;
};

/// Reads the document file at `path` and hands `deliver` its steps, in order: a fault or an
/// error alone; else, for a long document, the reading of its opening and then the whole
/// reading, or the error that cut the rest short; else the whole reading alone. Each is built
/// with `preferences`. Once `stopped` says so the extraction stops and nothing more is
/// delivered. For any thread.
///
/// The identity is the digest of the file's bytes rather than of its text, so that it is known
/// before the text is extracted and the offer to resume can come with the opening: a file
/// whose bytes changed starts afresh, as its frames may have moved.
void buildDocument(const std::string& path, const ReadingPreferences& preferences,
                   const std::function<void(DocumentStep)>& deliver,
                   const std::function<bool()>& stopped);

/// As `buildDocument`, for a document's `bytes` already read (let go once extracted): its format
/// told as `extractDocument` tells it from `fileName`, each reading named `identity`.
void buildDocumentOf(std::string bytes, std::string_view fileName, const ReadingIdentity& identity,
                     const ReadingPreferences& preferences,
                     const std::function<void(DocumentStep)>& deliver,
                     const std::function<bool()>& stopped);

}  // namespace quillmark
