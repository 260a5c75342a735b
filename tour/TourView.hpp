#pragma once

// The tour's content: three pages that explain the application, with page dots, Back, Next,
// and on the last page the try-it and done buttons.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quillmark {

/// One page of the tour: its symbol's name (widgets/SymbolImages.hpp), title and body.
struct TourStep {
    std::string_view symbol;
    QString title;
    QString body;
};

/// The three pages, in order. The second names `hotkey`, the reading hotkey as the user presses
/// it ("Super+Shift+R"), or says that none is set and where to set one.
std::vector<TourStep> tourSteps(const std::optional<QString>& hotkey);

/// The tour view. `step` starts at 0 for every new view; Return presses the default button
/// ("Next", or "Try it now with my clipboard" on the last page) whichever control has the focus.
class TourView final : public QWidget {
  public:
    TourView(const std::optional<QString>& hotkey, std::function<void()> onTryNow,
             std::function<void()> onDone, QWidget* parent = nullptr);

    /// The index of the page shown.
    int step() const { return step_; }
    /// The hotkey changed: the pages name `hotkey` from now on.
    void setHotkey(const std::optional<QString>& hotkey);

    /// The height of the tallest page at `width`, so that no page is cut off.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

  private:
    class SymbolImage;
    class PageDots;

    void setStep(int step);
    void pressDefaultButton();

    std::function<void()> onTryNow_;
    std::function<void()> onDone_;
    std::vector<TourStep> steps_;
    int step_ = 0;
    SymbolImage* symbol_;
    QLabel* title_;
    QLabel* body_;
    PageDots* dots_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* tryNow_;
    QPushButton* done_;
    QHBoxLayout* buttons_;
};

}  // namespace quillmark
