#include "platform/factory/TerminalPlatform.hpp"

#include "platform/xdg/JsonFileDefaults.hpp"

namespace quillmark {

TerminalPlatform::TerminalPlatform()
    : preferences_(std::make_unique<JsonFileDefaults>(defaultsFilePath())) {}

TerminalPlatform::~TerminalPlatform() = default;

}  // namespace quillmark
