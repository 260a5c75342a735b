/*
 * Reads and writes the small part of sway's configuration language that the hotkey needs.
 * userBinding walks the configuration line by line, collects variables, tracks block depth and
 * compares each default-mode binding with the wanted combination. Both sides of that comparison go
 * through canonical, so spelling and modifier order do not matter. The other two functions build
 * text: the command a binding runs, and the line that binds it.
 */
#include "platform/wayland/SwayBindings.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace quillmark {
namespace {

std::string lowered(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

/// The combination as a set of canonical modifier names and the key, lower case.
std::pair<std::set<std::string>, std::string> canonical(std::string_view combination) {
    static const std::map<std::string, std::string, std::less<>> aliases{
        {"super", "mod4"}, {"control", "ctrl"}, {"alt", "mod1"}};
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream{std::string(combination)};
    while (std::getline(stream, part, '+')) {
        parts.push_back(lowered(part));
    }
    if (parts.empty()) {
        return {};
    }
    std::string key = parts.back();
    parts.pop_back();
    std::set<std::string> modifiers;
    for (const std::string& modifier : parts) {
        const auto alias = aliases.find(modifier);
        modifiers.insert(alias == aliases.end() ? modifier : alias->second);
    }
    return {modifiers, key};
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;) {
        result.push_back(word);
    }
    return result;
}

std::string substituted(std::string text, const std::map<std::string, std::string>& variables) {
    // Longest names first, so that $mod does not eat the start of $modifier.
    std::vector<std::pair<std::string, std::string>> ordered(variables.begin(), variables.end());
    std::ranges::sort(ordered,
                      [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : ordered) {
        // The search resumes behind the inserted value, so a value that contains its own
        // variable's name does not loop forever.
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

std::string_view trimmedLine(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    // The end also drops the \r that getline leaves on a line ending in CRLF.
    const std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

}  // namespace

std::string swayBindingLine(std::string_view combination, std::string_view command) {
    return "bindsym --no-repeat " + std::string(combination) + " exec " + std::string(command);
}

std::optional<SwayBinding> userBinding(std::string_view config, std::string_view combination) {
    const auto wanted = canonical(combination);
    std::map<std::string, std::string> variables;
    int depth = 0;
    std::istringstream stream{std::string(config)};
    for (std::string text; std::getline(stream, text);) {
        const std::string_view line = trimmedLine(text);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Keeps the words before substitution, because a second "set $mod Mod1" would otherwise
        // have its own name replaced by the earlier value and no longer look like an assignment.
        const std::vector<std::string> raw = words(line);
        const std::vector<std::string> parts = words(substituted(std::string(line), variables));
        if (depth == 0 && raw.size() >= 3 && raw[0] == "set" && raw[1].starts_with('$')) {
            // Takes the rest of the line and not just the third word, so "set $term foot -e" keeps
            // "foot -e". Variables in the value are resolved now, with what is known at this point
            // of the configuration.
            const std::size_t valueAt = line.find(raw[1]) + raw[1].size();
            variables[raw[1]] =
                substituted(std::string(trimmedLine(line.substr(valueAt))), variables);
        } else if (depth == 0 && (parts[0] == "bindsym" || parts[0] == "bindcode")) {
            std::size_t at = 1;
            while (at < parts.size() && parts[at].starts_with("--")) {
                ++at;
            }
            // Something has to follow the combination, or there is no command to report. With $mod
            // set to Mod4, "bindsym --no-repeat $mod+Shift+r exec foot" matches "Mod4+Shift+r" and
            // gives the command "exec foot", while the line is returned with $mod still in it.
            if (at + 1 < parts.size() && canonical(parts[at]) == wanted) {
                std::string command;
                for (std::size_t word = at + 1; word < parts.size(); ++word) {
                    command += (command.empty() ? "" : " ") + parts[word];
                }
                return SwayBinding{std::string(line), command};
            }
        }
        // Counted after the line is handled, so the line that opens a block is itself still judged
        // at the outer depth.
        depth += static_cast<int>(std::ranges::count(line, '{')) -
                 static_cast<int>(std::ranges::count(line, '}'));
        // A stray closing brace would otherwise push the depth below zero and hide the bindings
        // after it.
        depth = std::max(depth, 0);
    }
    return std::nullopt;
}

std::string triggerCommand(std::string_view program) {
    // "/usr/bin/quillmark" is kept as it is, while a path with a space in it, or a relative one,
    // falls back to the bare name.
    const bool plain = program.starts_with('/') && std::ranges::all_of(program, [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' ||
                                  c == '.' || c == '_' || c == '-' || c == '+';
                       });
    return std::string(plain ? program : "quillmark") + " --trigger";
}

}  // namespace quillmark
