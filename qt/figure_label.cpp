#include "qt/figure_label.h"

#include <QMouseEvent>

namespace quelix {

FigureLabel::FigureLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void FigureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    setSelection(0, static_cast<int>(text().size()));
    event->accept();
}

} // namespace quelix
