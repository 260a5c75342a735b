#pragma once

// The floating window of a reading: frameless, above ordinary windows, on every desktop and out
// of the taskbar, movable by its background, transparent outside the view's rounded body. It
// takes the keyboard focus and hands every key press to its owner's handler, and takes a file
// or text dropped on it to its owner's drop handler.

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/WindowSystem.hpp"

namespace quillmark {

/// A key press as the reader's owner sees it.
struct KeyDown {
    /// The key's virtual key code (VirtualKeyCodes.hpp); `noKeyCode` for a key the table lacks.
    std::uint16_t keyCode = 0;
    bool shift = false;  ///< Shift was held

    static constexpr std::uint16_t noKeyCode = 0xFFFF;
};

/// What was dropped on the panel: a local file's absolute path, or text.
struct Dropped {
    std::optional<std::string> filePath;
    std::optional<std::string> text;
};

class ReaderPanel final : public QWidget {
  public:
    /// The owner's key handler: true when it consumed the key.
    using KeyHandler = std::function<bool(const KeyDown&)>;
    using DropHandler = std::function<void(const Dropped&)>;

    static constexpr int width = 680;
    static constexpr int height = 280;

    /// A panel of 680 × 280 (or the size `content` asks for: the text size scales it) whose
    /// whole content is `content` (the reading's `ReaderView`), with
    /// no key handler yet. `windowSystem` keeps it on every desktop and must outlive it.
    ReaderPanel(std::unique_ptr<QWidget> content, WindowSystem& windowSystem);

    /// Installs the owner's key handler; every key press goes to it first.
    void setOnKey(KeyHandler onKey) { onKey_ = std::move(onKey); }
    /// Installs the owner's drop handler; without one nothing can be dropped.
    void setOnDrop(DropHandler onDrop) { onDrop_ = std::move(onDrop); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    WindowSystem& windowSystem_;
    KeyHandler onKey_;
    DropHandler onDrop_;
    std::optional<QPoint> dragOffset_;  ///< pointer to window origin while moved by hand
};

}  // namespace quillmark
