// The walk of the window tree on a private Xvfb while another client destroys windows in the
// middle of it, as menus and tooltips go away while a test looks for its windows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.hpp"
#include "tests/support/X11TestSession.hpp"
#include "tests/support/X11WindowTree.hpp"

namespace quillmark {
namespace {

TEST(X11WindowTree, AWalkPassesOverWindowsThatGoAwayDuringItAndFindsTheRest) {
    X11TestSession session;
    ASSERT_EQ(session.start(X11TestSession::WindowManager::none), "") << session.logs();
    const auto walker = X11Connection::open();
    ASSERT_TRUE(walker);

    // The tree, made anew for each case: "top" holding "first", "second" (holding "inner") and
    // "third" from the bottom of the stack up, and "other" above "top".
    struct Case {
        const char* what;
        const char* destroyed;  ///< taken away by the other client...
        const char* visiting;   ///< ...when the walk calls on this one
        std::vector<std::string> visited;
    };
    const Case cases[] = {
        {"nothing goes",
         "",
         "",
         {"top", "top/first", "top/second", "top/second/inner", "top/third", "other"}},
        {"a sibling not reached yet, with its child",
         "second",
         "first",
         {"top", "top/first", "top/third", "other"}},
        {"the window visited, its children already listed",
         "second",
         "second",
         {"top", "top/first", "top/second", "top/third", "other"}},
        {"the parent of the window visited", "top", "first", {"top", "top/first", "other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Its windows go with it at the end of the case.
        const auto client = X11Connection::open();
        ASSERT_TRUE(client);
        xcb_connection_t* const x = client->get();
        std::map<std::string, xcb_window_t> windows;
        std::map<xcb_window_t, std::string> names;
        const auto create = [&](const std::string& name, xcb_window_t parent) {
            const xcb_window_t window = xcb_generate_id(x);
            xcb_create_window(x, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            windows[name] = window;
            names[window] = name;
        };
        create("top", client->root());
        create("first", windows["top"]);
        create("second", windows["top"]);
        create("inner", windows["second"]);
        create("third", windows["top"]);
        create("other", client->root());
        client->dispatchPending();  // a round trip: the server has them all

        std::vector<std::string> visited;
        X11WindowTree(*walker).walk([&](const TreeWindow& window) {
            const auto named = names.find(window.id);
            if (named == names.end()) {
                return;  // not one of the case's
            }
            std::string path;
            for (const xcb_window_t ancestor : window.ancestors) {
                path += names.at(ancestor) + "/";
            }
            visited.push_back(path + named->second);
            if (named->second == c.visiting) {
                xcb_destroy_window(x, windows.at(c.destroyed));
                client->dispatchPending();  // gone before the walk asks its next question
            }
        });
        EXPECT_EQ(visited, c.visited);
    }
}

}  // namespace
}  // namespace quillmark
