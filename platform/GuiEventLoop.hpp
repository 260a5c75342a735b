#pragma once

// The event loop of the GUI thread, for front ends that run on the toolkit's main loop.

#include <memory>

#include "platform/EventLoop.hpp"

namespace quillmark {

/// Qt's event loop of the calling thread (platform/qt/QtEventLoop). Needs a QCoreApplication.
std::unique_ptr<EventLoop> makeGuiEventLoop();

}  // namespace quillmark
