// A stand-in for the application in the login-item tests. "register" registers the running
// program, "status" prints the login item's status; started without arguments, as a session
// starts it at login, it appends its own path to the file that $QUILLMARK_PROBE_LOG names.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "platform/xdg/XdgLoginItem.hpp"

int main(int argc, char** argv) {
    using namespace quillmark;
    XdgLoginItem item = XdgLoginItem::forRunningProgram();
    if (argc == 1) {
        const char* log = std::getenv("QUILLMARK_PROBE_LOG");
        if (log == nullptr) {
            return 2;
        }
        std::ofstream(log, std::ios::app) << runningProgram().string() << '\n';
        return 0;
    }
    const std::string_view command = argv[1];
    if (command == "register") {
        if (const auto error = item.registerItem()) {
            std::cerr << error.message() << '\n';
            return 1;
        }
        return 0;
    }
    if (command == "status") {
        std::cout << static_cast<int>(item.status()) << '\n';
        return 0;
    }
    return 2;
}
