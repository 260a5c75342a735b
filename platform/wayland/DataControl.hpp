#pragma once

// The selections of a Wayland seat through the wlr data-control protocol (version 2, which has
// the primary selection), on a connection of its own: no window, no focus, nothing typed.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/EventLoop.hpp"
#include "platform/FetchedText.hpp"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;

namespace quillmark {

/// Follows the clipboard and the primary selection of the first seat as the compositor offers
/// them, and reads their text on request. Main thread only.
class DataControl {
  public:
    enum class Selection { clipboard, primary };

    /// How long an owner that does not answer may keep us waiting, for the whole transfer.
    static constexpr std::chrono::milliseconds readBound{300};

    /// Connects to the compositor of WAYLAND_DISPLAY; nothing when it offers no data-control
    /// manager of version 2 or no seat (Mutter). Its events are read from `loop`, which must
    /// outlive it.
    static std::unique_ptr<DataControl> open(EventLoop& loop);
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;
    ~DataControl();

    /// The text of `which`, as its owner hands it out now: none when it is empty or offers no
    /// text type, or its bytes are no text; too large past `maxTextBytes`, without fetching the
    /// rest; no answer when the owner has not finished within `readBound`, or a termination
    /// signal arrives meanwhile.
    FetchedText text(Selection which);

    /// A number that moves whenever the clipboard changes hands.
    std::int64_t clipboardChanges() const { return clipboardChanges_; }

    // The protocol's listeners, called by libwayland.
    void onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void onOffer(zwlr_data_control_offer_v1* offer);
    void onMimeType(zwlr_data_control_offer_v1* offer, const char* mimeType);
    void onSelection(Selection which, zwlr_data_control_offer_v1* offer);
    void onFinished();

  private:
    explicit DataControl(wl_display* display);

    /// Reads and handles what the compositor sent; stops watching once the connection fails.
    void dispatch();
    void dropOffer(zwlr_data_control_offer_v1* offer);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_data_control_manager_v1* manager_ = nullptr;
    zwlr_data_control_device_v1* device_ = nullptr;
    std::map<zwlr_data_control_offer_v1*, std::set<std::string>> offers_;
    zwlr_data_control_offer_v1* clipboard_ = nullptr;
    zwlr_data_control_offer_v1* primary_ = nullptr;
    std::int64_t clipboardChanges_ = 0;
    FdWatch watch_;
};

}  // namespace quillmark
