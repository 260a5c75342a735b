/*
 * Runs a table of cases against KeyedObservers: each adds observers under keys, sends one or more
 * notifications, and compares the names the callbacks logged, in order. Callbacks receive the
 * whole fixture, so a case can add, end or replace observations while a notification is running.
 * Every case gets a new Observers, so no handle or log entry carries over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyedObservers.hpp"

namespace quillmark {
namespace {

using testing::ElementsAreArray;

/// Observers that record their name when called, then do what their case asks of them.
struct Observers {
    void add(const std::string& name, const std::string& key,
             std::function<void(Observers&)> then = {}) {
        // The callback holds `this`, so the Observers must stay where it is once something has
        // been added. The name is logged before `then` runs, so an observer that ends itself still
        // shows.
        handles[name] = list.add(key, [this, name, then = std::move(then)] {
            calls.push_back(name);
            if (then) {
                then(*this);
            }
        });
    }

    // Declared before the handles, so that they are destroyed first, while the list still exists.
    KeyedObservers list;
    std::map<std::string, KeyedObservers::Observation> handles;
    std::vector<std::string> calls;
};

TEST(KeyedObservers, NotifiesTheObserversOfEachKeyAsTheyStoodWhenTheNotificationStarted) {
    struct Case {
        const char* name;
        std::function<void(Observers&)> setUp;
        std::vector<std::vector<std::string_view>> notifications;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"by key, in the order added",
         [](Observers& o) {
             o.add("a", "wpm");
             o.add("b", "chunkSize");
             o.add("c", "wpm");
         },
         {{"wpm"}},
         {"a", "c"}},
        {"each listed key once, in the order listed",
         [](Observers& o) {
             o.add("a", "wpm");
             o.add("b", "chunkSize");
         },
         {{"chunkSize", "wpm", "chunkSize"}},
         {"b", "a"}},
        {"one added during a notification waits for the next",
         [](Observers& o) {
             o.add("a", "wpm", [](Observers& o) {
                 // Without this check the second notification would replace c's observation before
                 // its turn, and "c" would never be logged.
                 if (!o.handles.contains("c")) {
                     o.add("c", "wpm");
                 }
             });
         },
         {{"wpm"}, {"wpm"}},
         {"a", "a", "c"}},
        {"one ended by an earlier callback is skipped, under another key too",
         [](Observers& o) {
             // Both keys are in the first notification, so b ends after it has started but before
             // its key is reached.
             o.add("a", "wpm", [](Observers& o) { o.handles.at("b").end(); });
             o.add("b", "chunkSize");
         },
         {{"wpm", "chunkSize"}, {"chunkSize"}},
         {"a"}},
        {"one that drops its own handle finishes its call",
         [](Observers& o) {
             o.add("a", "wpm", [after = std::string("a, after dropping")](Observers& o) {
                 o.handles.erase("a");
                 o.calls.push_back(after);  // still alive: the notification holds the callback
             });
         },
         {{"wpm"}, {"wpm"}},
         {"a", "a, after dropping"}},
        {"a handle given a new observation ends the old one",
         [](Observers& o) {
             o.add("a", "wpm");
             // The new observation is added before the assignment ends the old one.
             o.handles.at("a") = o.list.add("wpm", [&o] { o.calls.push_back("a again"); });
         },
         {{"wpm"}},
         {"a again"}},
    };
    for (const auto& [name, setUp, notifications, calls] : cases) {
        SCOPED_TRACE(name);
        Observers observers;
        setUp(observers);
        for (const auto& keys : notifications) {
            observers.list.notify(keys);
        }
        EXPECT_THAT(observers.calls, ElementsAreArray(calls));
    }
}

}  // namespace
}  // namespace quillmark
