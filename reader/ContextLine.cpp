#include "reader/ContextLine.hpp"

#include <QFontMetricsF>

#include "text/Text.hpp"

namespace quillmark {

std::vector<TextRun> contextLineRuns(const Player::Context& context, const QFontMetricsF& metrics,
                                     double width) {
    // Each piece capped on its own is the whole line capped, as the context measurer measures
    // it: a piece meets the next at a space or at "…", neither of which carries a mark.
    std::vector<TextRun> runs;
    for (const auto& [piece, opacity] :
         {std::pair{&context.before, 0.35}, std::pair{&context.current, 0.95},
          std::pair{&context.after, 0.35}}) {
        if (!piece->empty()) {
            runs.push_back({QString::fromStdString(withMarksCapped(*piece)), opacity});
        }
    }
    QString whole;
    for (const TextRun& run : runs) {
        whole += run.text;
    }
    if (metrics.horizontalAdvance(whole) <= width) {
        return runs;
    }

    // The characters of `whole` that stay, then "…" in the opacity of the run it cuts.
    const QChar ellipsis(0x2026);
    const QString elided = metrics.elidedText(whole, Qt::ElideRight, width);
    const qsizetype keep = elided.endsWith(ellipsis) ? elided.size() - 1 : 0;
    std::vector<TextRun> cut;
    qsizetype start = 0;
    for (const TextRun& run : runs) {
        const qsizetype end = start + run.text.size();
        if (keep < end) {
            cut.push_back({run.text.left(keep - start) + ellipsis, run.opacity});
            break;
        }
        cut.push_back(run);
        start = end;
    }
    return cut;
}

}  // namespace quillmark
