/*
 * Opens a terminal front end's preferences and remembered positions as JSON-file stores, asking
 * for each path once, at construction.
 */
#include "platform/factory/TerminalPlatform.hpp"

#include "platform/xdg/JsonFileDefaults.hpp"
#include "platform/xdg/JsonPositionStore.hpp"

namespace quillmark {

TerminalPlatform::TerminalPlatform()
    : preferences_(std::make_unique<JsonFileDefaults>(defaultsFilePath())),
      positions_(std::make_unique<JsonPositionStore>(positionsFilePath())) {}

TerminalPlatform::~TerminalPlatform() = default;

}  // namespace quillmark
