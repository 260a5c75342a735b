/*
 * Translates requests and replies to and from the single lines sent between two Quillmark
 * processes. Encoding adds the line break and decoding expects it already removed. Both directions
 * check a request against the same rules, so a malformed one is turned down whichever side it
 * comes from.
 */
#include "app/InstanceRequest.hpp"

#include <algorithm>

namespace quillmark {
namespace {

constexpr std::string_view okLine = "ok";
constexpr std::string_view errorPrefix = "error ";

bool isVerbCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isOneLine(std::string_view text) {
    // The length is given because the set holds a NUL, which would otherwise end the literal
    // early.
    return text.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> encodeRequest(const InstanceRequest& request) {
    if (request.verb.empty() ||
        !std::all_of(request.verb.begin(), request.verb.end(), isVerbCharacter) ||
        !isOneLine(request.argument)) {
        return std::nullopt;
    }
    std::string line = request.verb;
    if (!request.argument.empty()) {
        line += ' ' + request.argument;
    }
    line += '\n';
    if (line.size() > maxRequestBytes) {
        return std::nullopt;
    }
    return line;
}

std::optional<InstanceRequest> decodeRequest(std::string_view line) {
    const std::size_t space = line.find(' ');
    // Only the first space separates, so "read-file /a b" gives the argument "/a b".
    const std::string_view verb = line.substr(0, space);
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    // A space with nothing after it is refused, as encodeRequest never writes one. The size test
    // uses >= because the line break is gone: 8191 bytes here were 8192 as sent.
    if (verb.empty() || !std::all_of(verb.begin(), verb.end(), isVerbCharacter) ||
        !isOneLine(argument) || (space != std::string_view::npos && argument.empty()) ||
        line.size() >= maxRequestBytes) {
        return std::nullopt;
    }
    return InstanceRequest{std::string(verb), std::string(argument)};
}

std::string encodeReply(const InstanceReply& reply) {
    if (reply.ok) {
        return std::string(okLine) + '\n';
    }
    // An empty reason would leave a bare "error ", which decodeReply does not accept as an error
    // line.
    std::string why = reply.error.empty() ? std::string("failed") : reply.error;
    std::replace_if(
        why.begin(), why.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, ' ');
    return std::string(errorPrefix) + why + '\n';
}

InstanceReply decodeReply(std::string_view line) {
    if (line == okLine) {
        return InstanceReply::done();
    }
    if (line.substr(0, errorPrefix.size()) == errorPrefix && line.size() > errorPrefix.size()) {
        return InstanceReply::failed(std::string(line.substr(errorPrefix.size())));
    }
    return InstanceReply::failed(std::string(notUnderstoodError));
}

}  // namespace quillmark
