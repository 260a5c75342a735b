// The reader panel on a 3840 × 2160 X server that a desktop scales by 2: through Xft.dpi 192
// (as Xfce and GNOME set it for such a screen) or through QT_SCALE_FACTOR 2, as the environment
// variable QUILLMARK_TEST_SCALING says ("xft" or "qt"), one process for each since Qt reads
// them once. The panel is 1360 × 560 device pixels, drawn at that resolution.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/x11/X11WindowSystem.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderPanel.hpp"
#include "reader/ReaderView.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {
namespace {

TEST(ReaderPanelOnAScaledScreen, IsTwiceItsSizeInDevicePixels) {
    const char* scaling = std::getenv("QUILLMARK_TEST_SCALING");
    ASSERT_TRUE(scaling) << "QUILLMARK_TEST_SCALING is not set";
    ASSERT_TRUE(missingTools({"Xvfb", "dbus-daemon", "openbox", "xrdb", "xwininfo"}).empty());
    X11TestSession session;
    session.setScreen("3840x2160x24");
    ASSERT_EQ(session.start(X11TestSession::WindowManager::openbox), "");
    if (std::string(scaling) == "xft") {
        std::ofstream(session.folder() / "resources") << "Xft.dpi: 192\n";
        ASSERT_EQ(
            session.run({"xrdb", "-merge", (session.folder() / "resources").string()}).exitCode, 0);
    } else {
        qputenv("QT_SCALE_FACTOR", "2");
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "quillmark_reader_scale_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);

    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    Player player("Words on a screen scaled by two.", 350, 1, SmartPauseMode::off, false, 1.0,
                  scheduler, measurer);
    X11WindowSystem windowSystem;
    {
        auto view = std::make_unique<ReaderView>(
            player, [] {}, [] {});
        ReaderView* shown = view.get();
        ReaderPanel panel(std::move(view), windowSystem);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const std::string info =
            session.run({"xwininfo", "-id", std::to_string(panel.windowHandle()->winId())}).output;
        EXPECT_NE(info.find("Width: 1360\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Height: 560\n"), std::string::npos) << info;

        // Drawn at the device resolution, not scaled up from the specified size: a grab holds
        // every device pixel.
        const QImage image = shown->grab().toImage();
        EXPECT_EQ(image.size(), QSize(1360, 560));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
    }
}

}  // namespace
}  // namespace quillmark
