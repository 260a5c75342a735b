#pragma once

// The tour's content: three pages that explain the application, with page dots, Back, Next,
// and on the last page the try-it and done buttons.

#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <string_view>

class QLabel;
class QPushButton;

namespace quillmark {

/// One page of the tour: its symbol's name (widgets/SymbolImages.hpp), title and body.
struct TourStep {
    std::string_view symbol;
    QString title;
    QString body;
};

/// The three pages, in order.
std::span<const TourStep> tourSteps();

/// The tour view. `step` starts at 0 for every new view; Return presses the default button
/// ("Next", or "Try it now with my clipboard" on the last page) whichever control has the focus.
class TourView final : public QWidget {
  public:
    TourView(std::function<void()> onTryNow, std::function<void()> onDone,
             QWidget* parent = nullptr);

    /// The index of the page shown.
    int step() const { return step_; }

  private:
    class SymbolImage;
    class PageDots;

    void setStep(int step);
    void pressDefaultButton();

    std::function<void()> onTryNow_;
    std::function<void()> onDone_;
    int step_ = 0;
    SymbolImage* symbol_;
    QLabel* title_;
    QLabel* body_;
    PageDots* dots_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* tryNow_;
    QPushButton* done_;
};

}  // namespace quillmark
