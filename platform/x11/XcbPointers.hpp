#pragma once

// Ownership of what xcb hands out with malloc: replies, events and key-code lists.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace quillmark {

/// Frees memory that xcb allocated.
struct XcbFree {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

/// A reply of xcb; null when the request failed.
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

/// An event (or an error delivered as one) of xcb.
using XcbEvent = std::unique_ptr<xcb_generic_event_t, XcbFree>;

/// The time by which a wait on the X server gives up.
using Deadline = std::chrono::steady_clock::time_point;

/// `bound` from now.
inline Deadline deadlineIn(std::chrono::milliseconds bound) {
    return std::chrono::steady_clock::now() + bound;
}

}  // namespace quillmark
