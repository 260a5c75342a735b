/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback run by the event loop, by watching the signal
 * pipe's descriptor.
 */
#include "app/TerminationSignals.hpp"

#include <csignal>
#include <utility>

namespace quillmark {

TerminationSignals::TerminationSignals(EventLoop& loop, std::function<void()> onSignal)
    : pipe_({SIGTERM, SIGINT, SIGHUP}), onSignal_(std::move(onSignal)) {
    watch_ = loop.whenReadable(pipe_.fd(), [this] {
        if (!pipe_.take().empty()) {
            onSignal_();
        }
    });
}

}  // namespace quillmark
