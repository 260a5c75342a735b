// The hotkey tests need a Qt application for the event loop that reads the X connection and for
// the recorder, which renders offscreen: the keys come through the test's own X server.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
