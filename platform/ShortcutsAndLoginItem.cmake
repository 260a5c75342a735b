# The global shortcuts' store logic and key table, and the login item as an XDG autostart
# entry. No Qt. Included by CMakeLists.txt.
add_library(quillmark_shortcuts STATIC
    ${CMAKE_CURRENT_LIST_DIR}/GlobalShortcuts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyCodes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Shortcut.cpp
)
target_link_libraries(quillmark_shortcuts
    PUBLIC quillmark_platform
    PRIVATE nlohmann_json::nlohmann_json)

add_library(quillmark_login_item STATIC
    ${CMAKE_CURRENT_LIST_DIR}/xdg/DesktopEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xdg/XdgLoginItem.cpp
)
target_link_libraries(quillmark_login_item PUBLIC quillmark_platform quillmark_text)
