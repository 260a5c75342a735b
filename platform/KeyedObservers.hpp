#pragma once

// Callbacks registered under string keys, each kept by a handle, for the services that tell
// observers about one key at a time: the preferences store and the global shortcuts.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmark {

/// The observers of a service, by key. The list holds them weakly: an observer is registered
/// for as long as its handle is kept, and a handle may outlive the list.
class KeyedObservers {
    struct Entry;

  public:
    /// Keeps one observer registered and removes it when destroyed. May outlive the list.
    class Observation {
      public:
        Observation() = default;
        Observation(Observation&&) noexcept = default;
        Observation& operator=(Observation&& other) noexcept {
            if (this != &other) {
                end();
                entry_ = std::move(other.entry_);
            }
            return *this;
        }
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation() { end(); }

        /// Stops the observer; it is not called again, even by a notification under way.
        void end() {
            if (entry_) {
                entry_->active = false;
                entry_.reset();
            }
        }

      private:
        friend class KeyedObservers;
        explicit Observation(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

        std::shared_ptr<Entry> entry_;
    };

    /// Registers `onChange` under `key` for as long as the returned observation is kept.
    [[nodiscard]] Observation add(std::string key, std::function<void()> onChange) {
        auto entry = std::make_shared<Entry>(Entry{std::move(key), std::move(onChange)});
        std::erase_if(entries_, [](const auto& weak) { return weak.expired(); });
        entries_.push_back(entry);
        return Observation(std::move(entry));
    }

    /// Calls the observers of each distinct key of `keys`, key by key in that order and, for
    /// one key, in the order they were added.
    void notify(std::span<const std::string_view> keys) {
        // Observers are gathered first, so one that observes or stops observing while it runs
        // cannot disturb the walk; one ended by an earlier callback is not called. Holding the
        // entries also keeps a callback alive while it runs, should it drop its own handle.
        std::vector<std::shared_ptr<Entry>> due;
        for (auto key = keys.begin(); key != keys.end(); ++key) {
            if (std::find(keys.begin(), key, *key) != key) {
                continue;
            }
            for (const auto& weak : entries_) {
                if (auto entry = weak.lock(); entry && entry->key == *key) {
                    due.push_back(std::move(entry));
                }
            }
        }
        for (const auto& entry : due) {
            if (entry->active) {
                entry->onChange();
            }
        }
    }

    /// Calls the observers of `key`, in the order they were added.
    void notify(std::string_view key) { notify(std::span<const std::string_view>(&key, 1)); }

  private:
    struct Entry {
        std::string key;
        std::function<void()> onChange;
        bool active = true;
    };

    std::vector<std::weak_ptr<Entry>> entries_;
};

}  // namespace quillmark
