# The controller on Qt's offscreen platform over the in-memory doubles. Included by
# CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmark_test(quillmark_controller_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/qt/OffscreenTestMain.cpp
            AppControllerTests.cpp
    LIBS quillmark_controller Qt6::Test)
