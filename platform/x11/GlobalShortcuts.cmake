# Global shortcuts on X11: key grabs on a connection of their own, with XKB detectable
# auto-repeat, read from the Qt event loop. Included by CMakeLists.txt once xcb is found.
pkg_check_modules(XCB_XKB REQUIRED IMPORTED_TARGET xcb-xkb)
find_package(Qt6 REQUIRED COMPONENTS Core)

add_library(quillmark_x11_shortcuts STATIC
    ${CMAKE_CURRENT_LIST_DIR}/X11GlobalShortcuts.cpp
)
target_link_libraries(quillmark_x11_shortcuts
    PUBLIC quillmark_x11 quillmark_platform Qt6::Core
    PRIVATE PkgConfig::XCB_XKB)
