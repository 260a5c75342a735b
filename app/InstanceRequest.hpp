#pragma once

// The requests a later `quillmark` (a second start, `quillmark --trigger`) sends the running one
// over the session's socket, and their answers. A request is one line: a verb, then, for a verb
// that takes one, a space and its argument (an absolute path, say), which may hold spaces but no
// line break. The answer is one line too: "ok", or "error " and why.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillmark {

/// What a request asks for.
struct InstanceRequest {
    std::string verb;      ///< "show-settings", "read-selection", …
    std::string argument;  ///< empty for a verb that takes none

    bool operator==(const InstanceRequest&) const = default;
};

/// What the running Quillmark answered: done, or not and why (empty when it was done).
struct InstanceReply {
    bool ok = false;
    std::string error;

    static InstanceReply done() { return {true, {}}; }
    static InstanceReply failed(std::string why) { return {false, std::move(why)}; }

    bool operator==(const InstanceReply&) const = default;
};

inline constexpr std::string_view showSettingsVerb = "show-settings";
inline constexpr std::string_view readSelectionVerb = "read-selection";
/// Takes the absolute path of a document to read (`quillmark FILE`).
inline constexpr std::string_view readFileVerb = "read-file";

/// The longest request line, its line break included: room for a verb and a path of PATH_MAX.
inline constexpr std::size_t maxRequestBytes = 8192;

/// The request as sent, with its line break; nothing when it cannot be sent as one line (an
/// empty verb, a verb with a space, an argument with a line break or NUL, too long).
std::optional<std::string> encodeRequest(const InstanceRequest& request);

/// The request in `line` (its line break taken off); nothing when the line is no request.
std::optional<InstanceRequest> decodeRequest(std::string_view line);

/// The answer as sent, with its line break; an error's reason on one line.
std::string encodeReply(const InstanceReply& reply);

/// The answer in `line` (its line break taken off). Anything else than "ok" or "error …" is
/// taken for a Quillmark that did not understand the request.
InstanceReply decodeReply(std::string_view line);

/// The reason given when the running Quillmark answers a request with nothing it understands:
/// an older Quillmark that does not know the verb closes the connection without a word.
inline constexpr std::string_view notUnderstoodError =
    "the running Quillmark does not understand this request (it may be an older version: quit "
    "it and start it again)";

}  // namespace quillmark
