// Widget tests run on Qt's offscreen platform with the DejaVu fonts only, so that what they
// render is the same on every machine, with one QApplication for the whole run.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", QUILLMARK_TEST_FONTS_CONF);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
