/*
 * Reads the advice afresh at construction and on each notification for the shortcut, and fits
 * text, button and visibility to it. A click passes only the name to `takeAdvice`; the display
 * changes through the observer.
 */
#include "settings/ShortcutAdviceView.hpp"

#include <QVBoxLayout>

#include <utility>

namespace quillmark {

ShortcutAdviceView::ShortcutAdviceView(GlobalShortcuts& shortcuts, std::string name,
                                       QWidget* parent)
    : QWidget(parent),
      shortcuts_(shortcuts),
      name_(std::move(name)),
      text_(new QLabel),
      action_(new QPushButton) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text_);
    action_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(action_);
    connect(action_, &QPushButton::clicked, this, [this] { shortcuts_.takeAdvice(name_); });
    observation_ = shortcuts_.observe(name_, [this] { showAdvice(); });
    showAdvice();
}

void ShortcutAdviceView::showAdvice() {
    const ShortcutAdvice advice = shortcuts_.advice(name_);
    text_->setText(QString::fromStdString(advice.text));
    action_->setText(QString::fromStdString(advice.actionLabel));
    // Advice with text alone hides just the button. With both strings empty the next line hides
    // the whole view, so it leaves no gap under the recorder.
    action_->setVisible(!advice.actionLabel.empty());
    setVisible(!advice.text.empty() || !advice.actionLabel.empty());
}

}  // namespace quillmark
