/*
 * Turns a Qt key event into a virtual key code by one of two routes. A non-zero native scan code
 * is looked up in the platform's key positions; an event without one is looked up by its Qt key in
 * the small table here. On either route an unknown key gives no value.
 */
#include "reader/VirtualKeyCodes.hpp"

#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/KeyCodes.hpp"

namespace quillmark {
namespace {

/// The keys the reader's key map knows, by the Qt key a synthetic event carries for them.
constexpr std::array<std::pair<int, std::uint16_t>, 8> readerKeysByQtKey{{
    {Qt::Key_Space, virtualKeySpace},
    {Qt::Key_Escape, virtualKeyEscape},
    {Qt::Key_Return, virtualKeyReturn},
    {Qt::Key_Enter, virtualKeyKeypadEnter},
    {Qt::Key_Left, virtualKeyLeftArrow},
    {Qt::Key_Right, virtualKeyRightArrow},
    {Qt::Key_Down, virtualKeyDownArrow},
    {Qt::Key_Up, virtualKeyUpArrow},
}};

}  // namespace

std::optional<std::uint16_t> virtualKeyCodeForX11(std::uint32_t x11KeyCode) {
    if (const auto key = keyPositionForX11(x11KeyCode)) {
        return key->virtualKey;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> virtualKeyCode(const QKeyEvent& event) {
    // A scan code settles the result: if it has no known position, the Qt key is not tried.
    if (event.nativeScanCode() != 0) {
        return virtualKeyCodeForX11(event.nativeScanCode());
    }
    const auto known =
        std::ranges::find(readerKeysByQtKey, event.key(), &std::pair<int, std::uint16_t>::first);
    if (known != readerKeysByQtKey.end()) {
        return known->second;
    }
    return std::nullopt;
}

}  // namespace quillmark
