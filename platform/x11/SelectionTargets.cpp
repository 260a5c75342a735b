/*
 * Tells the targets that carry no data from the rest by an exact, case-sensitive lookup in a fixed
 * table, and turns the bytes of a text target into UTF-8 before `FetchedText::of` judges them.
 */
#include "platform/x11/SelectionTargets.hpp"

#include <algorithm>
#include <utility>

namespace quillmark {
namespace {

/// The targets of the inter-client conventions that are not data, and those of the
/// clipboard-manager protocol.
// clang-format off
constexpr std::string_view metaTargets[] = {
    "TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "TARGET_SIZES",
    "DELETE", "INSERT_SELECTION", "INSERT_PROPERTY",
    "LENGTH", "LIST_LENGTH", "CLIENT_WINDOW", "HOST_NAME", "IP_ADDRESS", "DECNET_ADDRESS",
    "OWNER_OS", "PROCESS", "TASK", "USER", "NAME", "CLASS",
    "PIXMAP", "BITMAP", "DRAWABLE", "COLORMAP", "ATOM_PAIR",
};
// clang-format on

std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text.push_back(byte);
        } else {
            // Latin-1 codes equal Unicode code points, so those from 0x80 to 0xff need exactly two
            // bytes: 0xe9 becomes 0xc3 0xa9. The text can thus grow to twice the reserved size.
            text.push_back(static_cast<char>(0xc0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return text;
}

}  // namespace

bool isMetaTarget(std::string_view target) {
    return std::ranges::find(metaTargets, target) != std::end(metaTargets);
}

FetchedText textOfData(bool latin1, std::string bytes) {
    return FetchedText::of(latin1 ? latin1ToUtf8(bytes) : std::move(bytes));
}

}  // namespace quillmark
