#pragma once

#include <QLabel>

namespace quelix {

// A figure the user can select to copy but not change. A double click selects the whole
// figure ("2.453125", "1.2e-05"), where a plain label would take the dot or the sign for
// the end of a word.
class FigureLabel : public QLabel {
public:
    explicit FigureLabel(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace quelix
