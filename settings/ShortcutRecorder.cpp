/*
 * Turns key presses on a button into a stored shortcut. A click sets `recording_`, and from then
 * on the event filter takes the button's key events and passes presses to `record`, which stores,
 * clears, cancels or refuses. All endings but destruction go through `stopRecording`, which
 * redraws from the service, so the button shows what is stored rather than what was pressed.
 */
#include "settings/ShortcutRecorder.hpp"

#include <QCoreApplication>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/KeyCodes.hpp"

namespace quillmark {
namespace {

/// Keys that only modify others: recording waits for the key they come with.
bool isModifierKey(int key) {
    static constexpr std::array modifierKeys{
        Qt::Key_Shift,   Qt::Key_Control,    Qt::Key_Meta,        Qt::Key_Alt,     Qt::Key_AltGr,
        Qt::Key_Super_L, Qt::Key_Super_R,    Qt::Key_Hyper_L,     Qt::Key_Hyper_R, Qt::Key_CapsLock,
        Qt::Key_NumLock, Qt::Key_ScrollLock, Qt::Key_Mode_switch,
    };
    return std::ranges::find(modifierKeys, key) != modifierKeys.end();
}

/// The Carbon modifier mask of Qt's modifiers; Super is Qt's Meta on Linux desktops.
std::uint32_t carbonModifiers(Qt::KeyboardModifiers modifiers) {
    // Built flag by flag, as the two masks use different bits: Super+Shift gives `commandModifier
    // | shiftModifier`. Other Qt flags, such as the keypad one, are dropped, so a bare keypad key
    // gives 0.
    std::uint32_t mask = 0;
    if (modifiers.testFlag(Qt::MetaModifier)) {
        mask |= commandModifier;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        mask |= shiftModifier;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        mask |= optionModifier;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        mask |= controlModifier;
    }
    return mask;
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts& shortcuts, std::string name, QWidget* parent)
    : QWidget(parent),
      shortcuts_(shortcuts),
      name_(std::move(name)),
      button_(new QPushButton(this)),
      note_(new QLabel(this)) {
    button_->setObjectName("shortcutButton");
    note_->setObjectName("shortcutNote");
    note_->setWordWrap(true);
    note_->setForegroundRole(QPalette::PlaceholderText);
    note_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    layout->addWidget(note_);
    // The button has the focus while recording, so its key events are caught here before it
    // handles them.
    button_->installEventFilter(this);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (recording_) {
            stopRecording();
        } else {
            startRecording();
        }
    });
    // A notification during recording must not replace the prompt or a refusal note;
    // `stopRecording` catches up with the change.
    observation_ = shortcuts_.observe(name_, [this] {
        if (!recording_) {
            showShortcut();
        }
    });
    showShortcut();
}

ShortcutRecorder::~ShortcutRecorder() {
    // The service outlives this control and would otherwise stay in recording mode.
    // `stopRecording` would also redraw widgets that are about to go.
    if (recording_) {
        shortcuts_.setRecording(false);
    }
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_ || !recording_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:  // the window's own shortcuts must not take the keys
            event->accept();
            return true;
        // Consumed even when refused, so that Space does not press the button and Tab does not
        // move the focus while recording.
        case QEvent::KeyPress:
            record(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::FocusOut:
            // The button still gets the event, to do its own focus handling.
            stopRecording();
            return false;
        default:
            return false;
    }
}

void ShortcutRecorder::startRecording() {
    // Set before the service is told, so that a notification sent from that call already finds
    // recording on.
    recording_ = true;
    shortcuts_.setRecording(true);
    button_->setText(QCoreApplication::translate("Settings", "Press a shortcut…"));
    // A click does not give a button the focus on every platform, and without it no key would
    // reach the filter.
    button_->setFocus(Qt::OtherFocusReason);
    note_->hide();
}

void ShortcutRecorder::stopRecording() {
    recording_ = false;
    shortcuts_.setRecording(false);
    showShortcut();
}

void ShortcutRecorder::record(const QKeyEvent& event) {
    if (isModifierKey(event.key())) {
        return;
    }
    const std::uint32_t modifiers = carbonModifiers(event.modifiers());
    // Only a bare Escape cancels and only a bare Backspace or Delete clears; with a modifier, as
    // in Ctrl+Escape, they go on to be tried as shortcuts.
    if (modifiers == 0 && event.key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (modifiers == 0 && (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)) {
        shortcuts_.setShortcut(name_, std::nullopt);
        stopRecording();
        return;
    }
    // Looked up by scan code, so the key's position counts and not the character that the keyboard
    // layout gives it.
    const auto key = keyPositionForX11(event.nativeScanCode());
    // The 0 only fills the field for an unknown key: `!key` below refuses it before the value is
    // used.
    const Shortcut shortcut{key ? key->virtualKey : 0U, modifiers};
    // Returns with `recording_` still true, so the next press is another try. A bare R has a
    // position but no modifier and gets the first note; a key with no known position gets the
    // second.
    if (!key || !isRecordableShortcut(shortcut)) {
        QApplication::beep();
        note_->setText(
            key ? QCoreApplication::translate("Settings", "Add Super, Ctrl or Alt to this key")
                : QCoreApplication::translate("Settings", "This key cannot be used"));
        note_->show();
        return;
    }
    // Stored while `recording_` is still true, so the observer skips it and `stopRecording` draws
    // the result once.
    shortcuts_.setShortcut(name_, shortcut);
    stopRecording();
}

void ShortcutRecorder::showShortcut() {
    const auto shortcut = shortcuts_.shortcut(name_);
    const QString text = shortcut ? QString::fromStdString(shortcuts_.label(*shortcut)) : QString();
    button_->setText(shortcut ? text : QCoreApplication::translate("Settings", "Record Shortcut"));
    switch (shortcuts_.state(name_)) {
        case ShortcutState::heldElsewhere:
            note_->setText(
                QCoreApplication::translate("Settings", "%1 is in use by another application")
                    .arg(text));
            note_->show();
            break;
        case ShortcutState::unavailable:
            note_->setText(
                QCoreApplication::translate("Settings", "%1 cannot be used on this desktop")
                    .arg(text));
            note_->show();
            break;
        // Also removes a refusal note left over from a recording that has since ended.
        case ShortcutState::none:
        case ShortcutState::active:
            note_->hide();
            break;
    }
}

}  // namespace quillmark
