#pragma once

// What the X11 integration tests share: a private desktop per test, the X11 services, a Qt
// event loop to run a capture on, and small helpers around the session's tools.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/SelectionCapture.hpp"
#include "platform/qt/QtEventLoop.hpp"
#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Accessibility.hpp"
#include "platform/x11/X11KeySynthesizer.hpp"
#include "platform/x11/X11Pasteboard.hpp"
#include "platform/x11/X11Workspace.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {

using namespace std::chrono_literals;

/// The process's one Qt application, for the scheduler's timers.
inline QCoreApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "quillmark_x11_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

/// The services of the app on the session's display, and a capture on them.
struct X11Services {
    std::unique_ptr<X11Accessibility> accessibility = X11Accessibility::open();
    std::unique_ptr<X11Pasteboard> pasteboard = X11Pasteboard::open(QUILLMARK_KEEPER);
    std::unique_ptr<X11KeySynthesizer> keys = X11KeySynthesizer::open();
    std::unique_ptr<X11Workspace> workspace = X11Workspace::open();
    QtEventLoop scheduler;

    bool complete() const { return accessibility && pasteboard && keys && workspace; }

    /// Runs a whole capture on the Qt event loop.
    FetchedText capture(SelectionCapture& capture) {
        FetchedText result;
        bool done = false;
        QEventLoop loop;
        capture.captureSelectedText([&](FetchedText text) {
            result = std::move(text);
            done = true;
            loop.quit();
        });
        if (!done) {
            QTimer::singleShot(10s, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return result;
    }
};

class X11SessionTest : public ::testing::Test {
  protected:
    /// Fails the test when a tool is missing or the desktop does not come up.
    void startSession(X11TestSession::WindowManager windowManager,
                      std::initializer_list<std::string_view> tools) {
        std::string missing;
        for (const auto& tool : missingTools(tools)) {
            missing += " " + tool;
        }
        ASSERT_TRUE(missing.empty()) << "missing tools:" << missing;
        const std::string error = session_.start(windowManager);
        ASSERT_TRUE(error.empty()) << error;
        qtApplication();
        services_ = std::make_unique<X11Services>();
        ASSERT_TRUE(services_->complete()) << "the X11 services did not open";
        connection_ = X11Connection::open();
        ASSERT_TRUE(connection_);
    }

    /// Starts a program and waits until its window is the active one.
    ChildProcess& launchInFront(const std::vector<std::string>& arguments) {
        ChildProcess& child = session_.launch(arguments);
        const auto started = std::chrono::steady_clock::now();
        const bool inFront = waitUntil(
            [&] {
                const auto front = services_->workspace->frontmostApplication();
                if (front && front->processIdentifier == child.pid()) {
                    return true;
                }
                // A window manager may keep a new window behind when its map comes late (a
                // loaded machine); the user would click it.
                if (std::chrono::steady_clock::now() - started > 3s) {
                    session_.run({"xdotool", "search", "--onlyvisible", "--pid",
                                  std::to_string(child.pid()), "windowactivate"});
                }
                return false;
            },
            15s);
        const bool running = child.running();
        EXPECT_TRUE(inFront) << arguments.front() << " never came to the front ("
                             << (running ? "running"
                                         : "exited with " + std::to_string(child.exitCode()))
                             << ")\n"
                             << session_.logs();
        return child;
    }

    /// A file in the session's folder holding `text`.
    std::string writeFile(const std::string& name, std::string_view text) {
        const auto path = session_.folder() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    /// Types a key chord into the focused window, as the user would.
    void key(const std::string& chord) {
        ASSERT_EQ(session_.run({"xdotool", "key", "--clearmodifiers", chord}).exitCode, 0);
    }

    /// Leaves `selection` without an owner.
    void clearSelection(std::string_view selection) {
        xcb_set_selection_owner(connection_->get(), XCB_WINDOW_NONE, connection_->atom(selection),
                                XCB_CURRENT_TIME);
        ASSERT_TRUE(waitUntil([&] { return ownerOf(selection) == XCB_WINDOW_NONE; }, 2s));
    }

    xcb_window_t ownerOf(std::string_view selection) {
        return selectionOwner(*connection_, connection_->atom(selection));
    }

    /// What `xclip -o` prints for the clipboard as `target`.
    CommandResult clipboardAs(const std::string& target) {
        return session_.run({"xclip", "-o", "-selection", "clipboard", "-t", target});
    }

    X11TestSession session_;
    std::unique_ptr<X11Services> services_;
    std::unique_ptr<X11Connection> connection_;
};

}  // namespace quillmark
