# The desktop application: the controller with its reading flow, and the `quillmark` program
# around it. Included by CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(quillmark_controller STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControllerLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MenuBarGlyph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtApplication.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrayMenu.cpp
    ${PROJECT_SOURCE_DIR}/platform/x11/WindowActivation.cpp
)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(quillmark_controller
    PUBLIC quillmark_prefs quillmark_shell quillmark_updater quillmark_shortcuts
           quillmark_reader quillmark_settings quillmark_tour Qt6::Widgets
    PRIVATE PkgConfig::XCB)

# The program. Its desktop services are X11's, so it is built where they are.
if(NOT TARGET quillmark_x11_shortcuts)
    message(STATUS "xcb not found: the quillmark program is not built")
    return()
endif()
find_package(Qt6 REQUIRED COMPONENTS DBus Network)

add_library(quillmark_desktop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DesktopServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuillmarkApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminationSignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrayItem.cpp
    ${PROJECT_SOURCE_DIR}/platform/qt/QtClipboardPasteboard.cpp
    ${PROJECT_SOURCE_DIR}/platform/qt/StatusNotifierWatch.cpp
    ${PROJECT_SOURCE_DIR}/platform/x11/X11TrayWatch.cpp
)
set_target_properties(quillmark_desktop PROPERTIES AUTOMOC ON)
target_link_libraries(quillmark_desktop PUBLIC
    quillmark_controller quillmark_x11 quillmark_x11_shortcuts quillmark_login_item quillmark_qt
    Qt6::DBus Qt6::Network)

add_executable(quillmark ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(quillmark PRIVATE quillmark_desktop)
install(TARGETS quillmark)
