// Whether a selection's owner belongs to the application in front, over plain values: the X
// connection first, then the process, then the client leader with the class.

#include <gtest/gtest.h>

#include "platform/x11/WindowClient.hpp"

namespace quillmark {
namespace {

TEST(SameApplication, TheConnectionThenTheProcessThenTheLeaderWithTheClass) {
    const std::vector<std::string> editor{"mousepad", "Mousepad"};
    const std::vector<std::string> terminal{"xterm", "XTerm"};
    // The active window of an editor: its connection's resource base, its process, its class
    // and its leader window (made by the same connection).
    const WindowClient front{0x01200000, 4242, editor, 0x01200001};
    const WindowClient remoteFront{0x01200000, 0, editor, 0x01200001};
    struct Case {
        const char* name;
        WindowClient owner;
        WindowClient front;
        bool same;
    };
    const Case cases[] = {
        {"the front window itself", front, front, true},
        {"a helper window of the same connection, nothing else known of it",
         {0x01200000, 0, {}, 0},
         front,
         true},
        {"another connection of the same process", {0x01400000, 4242, {}, 0}, front, true},
        {"another process, though of the same class and leader",
         {0x01400000, 4343, editor, 0x01200001},
         front,
         false},
        {"a second instance of the same program",
         {0x01400000, 4343, editor, 0x01400001},
         front,
         false},
        {"a terminal", {0x01600000, 4444, terminal, 0x01600001}, front, false},
        {"no X-Resource: the same _NET_WM_PID", {0, 4242, {}, 0}, {0, 4242, editor, 0}, true},
        {"no X-Resource: another _NET_WM_PID", {0, 4343, editor, 0}, {0, 4242, editor, 0}, false},
        {"no process known: the same leader and class",
         {0x01400000, 0, editor, 0x01200001},
         remoteFront,
         true},
        {"the front's process unknown: the same leader and class",
         {0x01400000, 4242, editor, 0x01200001},
         remoteFront,
         true},
        {"no process known: the same leader, another class",
         {0x01400000, 0, terminal, 0x01200001},
         remoteFront,
         false},
        {"no process known: the same class, another leader",
         {0x01400000, 0, editor, 0x01400001},
         remoteFront,
         false},
        {"no process known: the same class, no leader on either",
         {0x01400000, 0, editor, 0},
         {0x01200000, 0, editor, 0},
         false},
        {"no process known: the same leader, no class on either",
         {0x01400000, 0, {}, 0x01200001},
         {0x01200000, 0, {}, 0x01200001},
         false},
        {"nothing known of the owner", {}, front, false},
        {"nothing known of either", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameApplication(c.owner, c.front), c.same);
    }
}

}  // namespace
}  // namespace quillmark
