/*
 * Talks to the compositor on a private Wayland connection and keeps a record of what the clipboard
 * and the primary selection offer. The free functions at the top pass libwayland's callbacks on to
 * the DataControl given as their data pointer. An offer is announced first, then its types, then
 * the selection it belongs to; the handlers store these in the offer map and the two current
 * pointers. A text request first catches up with the compositor, then has the owner write into a
 * pipe and reads that within a time limit.
 */
#include "platform/wayland/DataControl.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/SignalPipe.hpp"
#include "platform/UniqueFd.hpp"
#include "platform/x11/SelectionTargets.hpp"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace quillmark {
namespace {

// Serves as both the lowest version accepted and the version bound, so a newer manager sends no
// event that the listener tables lack.
constexpr std::uint32_t dataControlVersion = 2;

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    static_cast<DataControl*>(data)->onGlobal(registry, name, interface, version);
}
// Has to exist although it does nothing: libwayland aborts on an event whose listener entry is
// null.
void globalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener registryListener{global, globalRemove};

void mimeType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
    static_cast<DataControl*>(data)->onMimeType(offer, type);
}
constexpr zwlr_data_control_offer_v1_listener offerListener{mimeType};

void dataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<DataControl*>(data)->onOffer(offer);
}
void selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<DataControl*>(data)->onSelection(DataControl::Selection::clipboard, offer);
}
void finished(void* data, zwlr_data_control_device_v1*) {
    static_cast<DataControl*>(data)->onFinished();
}
void primarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    static_cast<DataControl*>(data)->onSelection(DataControl::Selection::primary, offer);
}
// The entries are matched to the protocol's events by position, so their order must stay that of
// the protocol.
constexpr zwlr_data_control_device_v1_listener deviceListener{dataOffer, selection, finished,
                                                              primarySelection};

using Clock = std::chrono::steady_clock;

/// Reads `fd` to its end, `maxTextBytes` and one byte at most, until `deadline`; false when the
/// writer did not finish in time or a termination signal came.
bool readAll(int fd, Clock::time_point deadline, std::string& bytes) {
    std::array<char, 65536> buffer{};
    for (;;) {
        // Worked out anew on each round, so the deadline bounds the whole transfer: an owner that
        // trickles a few bytes at a time cannot stretch it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // The second entry wakes the wait on a termination signal. When there is no signal pipe
        // its descriptor is negative, and poll is given the first entry alone.
        std::array<pollfd, 2> waits{pollfd{fd, POLLIN, 0}, pollfd{SignalPipe::liveFd(), POLLIN, 0}};
        const int ready =
            ::poll(waits.data(), waits[1].fd < 0 ? 1 : 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (waits[1].fd >= 0 && (waits[1].revents & POLLIN) != 0)) {
            return false;
        }
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // Zero is the end of the data, reached once every copy of the write end is closed; a
        // negative count here is a real read error.
        if (count <= 0) {
            return count == 0;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        // Going over the limit still counts as success, so that the caller can report a text that
        // is too large rather than an owner that did not answer.
        if (bytes.size() > maxTextBytes) {
            return true;
        }
    }
}

}  // namespace

std::unique_ptr<DataControl> DataControl::open(EventLoop& loop) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    // Owned from here on, so an early return lets the destructor release whatever was bound so
    // far.
    std::unique_ptr<DataControl> control(new DataControl(display));
    control->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(control->registry_, &registryListener, control.get());
    // The listener has to be in place before this wait. When it returns, the compositor has
    // announced its globals, so a seat or manager still null was not offered in a usable form.
    wl_display_roundtrip(display);
    if (control->seat_ == nullptr || control->manager_ == nullptr) {
        return nullptr;
    }
    control->device_ =
        zwlr_data_control_manager_v1_get_data_device(control->manager_, control->seat_);
    zwlr_data_control_device_v1_add_listener(control->device_, &deviceListener, control.get());
    wl_display_roundtrip(display);  // the current selections, then their types
    wl_display_roundtrip(display);
    // The loop's callback holds a bare pointer, which stays valid because the object cannot be
    // copied or moved and its destructor cancels the watch.
    DataControl* self = control.get();
    control->watch_ = loop.whenReadable(wl_display_get_fd(display), [self] { self->dispatch(); });
    return control;
}

DataControl::DataControl(wl_display* display) : display_(display) {}

DataControl::~DataControl() {
    // The watch goes first, so that the loop cannot call into an object being taken apart; the
    // protocol objects follow, and the connection they live on closes last.
    watch_.cancel();
    for (const auto& [offer, types] : offers_) {
        zwlr_data_control_offer_v1_destroy(offer);
    }
    if (device_ != nullptr) {
        zwlr_data_control_device_v1_destroy(device_);
    }
    if (manager_ != nullptr) {
        zwlr_data_control_manager_v1_destroy(manager_);
    }
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    wl_display_disconnect(display_);
}

void DataControl::onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t version) {
    // The first seat announced is kept and later ones are ignored.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat_ == nullptr) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 &&
               version >= dataControlVersion && manager_ == nullptr) {
        manager_ = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_data_control_manager_v1_interface, dataControlVersion));
    }
}

void DataControl::onOffer(zwlr_data_control_offer_v1* offer) {
    // Creates an empty set of types, so that an offer that never names a type is still on record
    // and gets destroyed.
    offers_[offer];
    // Must happen inside this callback: the offer's types come as the next events and would be
    // lost without a listener.
    zwlr_data_control_offer_v1_add_listener(offer, &offerListener, this);
}

void DataControl::onMimeType(zwlr_data_control_offer_v1* offer, const char* mimeType) {
    offers_[offer].insert(mimeType);
}

void DataControl::onSelection(Selection which, zwlr_data_control_offer_v1* offer) {
    zwlr_data_control_offer_v1*& current = which == Selection::clipboard ? clipboard_ : primary_;
    // A null `offer` means the selection is now empty. The old offer is destroyed unless the same
    // one is announced again, which would leave `current` dangling.
    if (current != offer) {
        dropOffer(current);
    }
    current = offer;
    if (which == Selection::clipboard) {
        // Clearing the clipboard and the first announcement during opening count too, so compare
        // two readings and give no meaning to a single value.
        ++clipboardChanges_;
    }
}

void DataControl::onFinished() {
    // The pointers are nulled as their objects go, so later text requests find no selection and
    // the destructor does not destroy the device twice.
    dropOffer(std::exchange(clipboard_, nullptr));
    dropOffer(std::exchange(primary_, nullptr));
    zwlr_data_control_device_v1_destroy(std::exchange(device_, nullptr));
}

void DataControl::dropOffer(zwlr_data_control_offer_v1* offer) {
    // Only an offer still on record is destroyed, which rules out destroying one twice.
    if (offer != nullptr && offers_.erase(offer) > 0) {
        zwlr_data_control_offer_v1_destroy(offer);
    }
}

void DataControl::dispatch() {
    if (wl_display_dispatch(display_) < 0) {
        watch_.cancel();  // the compositor is gone: the selections stay as they were last seen
    }
}

FetchedText DataControl::text(Selection which) {
    // What the compositor sent since the loop last looked: the selection of the moment.
    if (wl_display_roundtrip(display_) < 0) {
        return FetchedText::missing(NoText::noAnswer);
    }
    // Looked up after the roundtrip, since the handlers it runs may have replaced or destroyed the
    // earlier offer.
    zwlr_data_control_offer_v1* offer = which == Selection::clipboard ? clipboard_ : primary_;
    if (offer == nullptr) {
        return FetchedText::missing(NoText::none);
    }
    const std::set<std::string>& types = offers_[offer];
    std::string_view type;
    // The order of `textTargets` sets the preference, whatever order the owner named its types in.
    for (const std::string_view target : textTargets) {
        if (types.contains(std::string(target))) {
            type = target;
            break;
        }
    }
    if (type.empty()) {
        return FetchedText::missing(NoText::notText);
    }
    std::array<int, 2> ends{};
    // Non-blocking, so that a read cannot hang past the deadline; close-on-exec, so that a child
    // process cannot inherit the write end and keep the data from ending.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return FetchedText::missing(NoText::noAnswer);
    }
    const UniqueFd readEnd(ends[0]);
    {
        const UniqueFd writeEnd(ends[1]);
        zwlr_data_control_offer_v1_receive(offer, std::string(type).c_str(), writeEnd.get());
        // The request is merely queued until this flush; without it the owner would not hear of it
        // and the read would run into its time limit.
        wl_display_flush(display_);
    }  // our copy of the write end closes, so that the owner's close ends the data
    std::string bytes;
    if (!readAll(readEnd.get(), Clock::now() + readBound, bytes)) {
        return FetchedText::missing(NoText::noAnswer);
    }
    // X11 defines STRING as Latin-1 rather than UTF-8, so the conversion is told when that type
    // was chosen.
    return textOfData(type == "STRING", std::move(bytes));
}

}  // namespace quillmark
