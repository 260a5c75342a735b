#pragma once

// Work that gives way to a widget's first paint: it runs once that paint is done.

#include <functional>

class QWidget;

namespace quillmark {

/// Runs `then` once, from the event loop, after `widget` has handled its first paint. When the
/// widget goes first, `then` is destroyed with it and never runs.
void afterFirstPaint(QWidget& widget, std::function<void()> then);

}  // namespace quillmark
