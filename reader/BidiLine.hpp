#pragma once

// One line of text laid out as the bidirectional algorithm orders it, its direction taken from
// its own first strong character, so right-to-left words keep their order and Arabic letters
// their joining.

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace quillmark {

/// `text` laid out on one line of its natural width in `font`, never wrapped, with `formats`
/// over its ranges. The line starts at x = 0 and its top at y = 0.
std::unique_ptr<QTextLayout> layOutBidiLine(const QString& text, const QFont& font,
                                            const QList<QTextLayout::FormatRange>& formats = {});

}  // namespace quillmark
