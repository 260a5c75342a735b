/*
 * Sets a string as a single unwrapped line with Qt's text layout and returns the finished layout,
 * which the caller owns.
 */
#include "reader/BidiLine.hpp"

#include <QTextOption>

namespace quillmark {

std::unique_ptr<QTextLayout> layOutBidiLine(const QString& text, const QFont& font,
                                            const QList<QTextLayout::FormatRange>& formats) {
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout->setTextOption(option);
    layout->setFormats(formats);
    // Lines are created between beginLayout() and endLayout(), after the options and formats that
    // shape them are set.
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

}  // namespace quillmark
