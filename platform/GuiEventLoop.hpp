#pragma once

// The event loop of the GUI thread, for front ends that run on the toolkit's main loop.

#include <memory>

#include "platform/EventLoop.hpp"

namespace quillmark {

/// The name of the object whose socket activations are that loop's timers falling due, for a
/// log of every wake-up.
inline constexpr const char* guiTimersObjectName = "quillmark scheduler timers";

/// Qt's event loop of the calling thread (platform/qt/QtEventLoop). Needs a QCoreApplication.
std::unique_ptr<EventLoop> makeGuiEventLoop();

}  // namespace quillmark
