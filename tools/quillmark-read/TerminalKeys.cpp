#include "tools/quillmark-read/TerminalKeys.hpp"

#include <optional>

namespace quillmark {
namespace {

constexpr char escape = '\x1b';

/// The longest sequence worth waiting for; anything longer is nothing we read.
constexpr std::size_t longestSequence = 16;

/// The key of an arrow or keypad sequence's final byte.
std::optional<std::uint16_t> sequenceKey(char final) {
    switch (final) {
        case 'A':
            return virtualKeyUpArrow;
        case 'B':
            return virtualKeyDownArrow;
        case 'C':
            return virtualKeyRightArrow;
        case 'D':
            return virtualKeyLeftArrow;
        case 'M':
            return virtualKeyKeypadEnter;  // SS3 M, the keypad's Enter in application mode
        default:
            return std::nullopt;
    }
}

std::optional<std::uint16_t> characterKey(char c) {
    switch (c) {
        case ' ':
            return virtualKeySpace;
        case '\r':
        case '\n':
            return virtualKeyReturn;
        case 'q':
        case 'Q':
            return virtualKeyQ;
        default:
            return std::nullopt;
    }
}

/// Where the escape sequence at the start of `input` ends (one past it), or 0 when `input`
/// may still be the start of one.
std::size_t sequenceEnd(std::string_view input) {
    if (input.size() < 2) {
        return 0;
    }
    if (input[1] == 'O') {  // SS3: one final byte
        return input.size() < 3 ? 0 : 3;
    }
    if (input[1] != '[') {  // Escape, then whatever follows on its own
        return 1;
    }
    for (std::size_t i = 2; i < input.size(); ++i) {  // CSI: parameters, then a final byte
        const auto c = static_cast<unsigned char>(input[i]);
        if (c >= 0x40 && c <= 0x7E) {
            return i + 1;
        }
        if (c < 0x20 || c > 0x3F) {
            return i;  // not a sequence after all: drop what came so far
        }
    }
    return input.size() >= longestSequence ? input.size() : 0;
}

/// Whether the CSI sequence `sequence` ("\x1b[1;2C") carries Shift in its modifier parameter,
/// which is 1 plus a mask whose lowest bit is Shift.
bool shiftHeld(std::string_view sequence) {
    const std::size_t semicolon = sequence.rfind(';');
    if (sequence.size() < 3 || sequence[1] != '[' || semicolon == std::string_view::npos) {
        return false;
    }
    int modifier = 0;
    for (std::size_t i = semicolon + 1; i + 1 < sequence.size(); ++i) {
        if (sequence[i] < '0' || sequence[i] > '9' || modifier > 1000) {
            return false;
        }
        modifier = modifier * 10 + (sequence[i] - '0');
    }
    return modifier >= 2 && ((modifier - 1) & 1) != 0;
}

}  // namespace

std::vector<ReaderKey> TerminalKeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<ReaderKey> keys;
    std::string_view input = pending_;
    while (!input.empty()) {
        if (input[0] != escape) {
            if (const auto key = characterKey(input[0])) {
                keys.push_back(*key);
            }
            input.remove_prefix(1);
            continue;
        }
        const std::size_t end = sequenceEnd(input);
        if (end == 0) {
            break;
        }
        if (end == 1) {
            keys.push_back(virtualKeyEscape);
        } else if (end >= 3 && (input[1] == 'O' || input[end - 1] != 'M')) {
            if (const auto key = sequenceKey(input[end - 1])) {
                keys.emplace_back(*key, shiftHeld(input.substr(0, end)));
            }
        }
        input.remove_prefix(end);
    }
    pending_ = std::string(input);
    return keys;
}

std::vector<ReaderKey> TerminalKeyDecoder::flush() {
    std::vector<ReaderKey> keys;
    if (pending_ == std::string(1, escape)) {
        keys.push_back(virtualKeyEscape);
    }
    pending_.clear();
    return keys;
}

}  // namespace quillmark
