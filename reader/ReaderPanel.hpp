#pragma once

// The floating window of a reading: frameless, above ordinary windows, on every desktop and out
// of the taskbar, movable by its background, transparent outside the view's rounded body. It
// takes the keyboard focus and hands every key press to its owner's handler, and takes a file
// or text dropped on it to its owner's drop handler. It can show a notice over its content, which
// takes no focus of its own, and say when it gets the focus.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scheduler.hpp"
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
    /// Runs `onActivated` once, the next time the panel's window gets the keyboard focus (at
    /// once when it has it); an empty one cancels.
    void setOnActivated(std::function<void()> onActivated);

    /// Puts `content` in place of what the panel holds, at the size it asks for; the notice on
    /// screen stays over it.
    void setContent(std::unique_ptr<QWidget> content);
    QWidget* content() const { return content_; }

    /// Shows `message` over the top of the content for `seconds` (on `scheduler`, which must
    /// outlive the panel), replacing the notice on screen.
    void showNotice(const QString& message, double seconds, Scheduler& scheduler);
    /// The notice on screen; empty when there is none.
    QString notice() const;

  protected:
    bool event(QEvent* event) override;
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
    std::function<void()> onActivated_;
    QWidget* content_ = nullptr;  ///< owned by the panel
    QWidget* notice_ = nullptr;   ///< owned by the panel; none when no notice shows
    QString noticeMessage_;
    Timer noticeDismissal_;
    std::optional<QPoint> dragOffset_;  ///< pointer to window origin while moved by hand
};

}  // namespace quillmark
