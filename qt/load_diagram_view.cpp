#include "qt/load_diagram_view.h"

#include "form/preview_layout.h"

#include <QPainter>
#include <QPainterPath>

#include <cstddef>
#include <utility>

namespace quelix {
namespace {

QColor colour(form::DiagramColour c)
{
    return {c.red, c.green, c.blue};
}

} // namespace

LoadDiagramView::LoadDiagramView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void LoadDiagramView::setDiagram(std::optional<form::LoadDiagram> diagram)
{
    diagram_ = std::move(diagram);
    update();
}

void LoadDiagramView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(colour(form::kDiagramAxisColour));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!diagram_)
        return;
    const form::LoadDiagram& diagram = *diagram_;
    const QFontMetrics metrics = painter.fontMetrics();
    const form::DiagramFrame frame = form::diagramFrame(diagram, width(), height(), metrics.height());
    painter.setRenderHint(QPainter::Antialiasing);

    // The grid and the ticks' values, then the axes over them.
    const auto number = [](double value) { return QString::fromStdString(form::figureText(value)); };
    for (const double tick : diagram.heightAxis.ticks) {
        const double x = frame.x(tick);
        painter.setPen(colour(form::kDiagramGridColour));
        painter.drawLine(QPointF(x, frame.top), QPointF(x, frame.bottom));
        painter.setPen(colour(form::kDiagramAxisColour));
        const QString text = number(tick);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, frame.bottom + metrics.ascent() + 2), text);
    }
    for (const double tick : diagram.loadAxis.ticks) {
        const double y = frame.y(tick);
        painter.setPen(colour(form::kDiagramGridColour));
        painter.drawLine(QPointF(frame.left, y), QPointF(frame.right, y));
        painter.setPen(colour(form::kDiagramAxisColour));
        const QString text = number(tick);
        painter.drawText(QPointF(frame.left - metrics.horizontalAdvance(text) - 4, y + metrics.ascent() / 2.0), text);
    }
    painter.setPen(colour(form::kDiagramAxisColour));
    painter.drawLine(QPointF(frame.left, frame.bottom), QPointF(frame.right, frame.bottom));
    painter.drawLine(QPointF(frame.left, frame.top), QPointF(frame.left, frame.bottom));
    const QString heightCaption = QString::fromStdString(diagram.heightAxis.caption);
    painter.drawText(QPointF(frame.right - metrics.horizontalAdvance(heightCaption), height() - metrics.descent() - 1),
        heightCaption);
    painter.drawText(QPointF(4, metrics.ascent() + 2), QString::fromStdString(diagram.loadAxis.caption));

    // The spring's line, then its marks with their labels.
    QPainterPath line;
    for (std::size_t i = 0; i < diagram.line.size(); ++i) {
        const QPointF at(frame.x(diagram.line[i].height), frame.y(diagram.line[i].load));
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    painter.setPen(QPen(colour(form::kDiagramLineColour), 1.5));
    painter.drawPath(line);
    // The labels, then the dots over everything, so that no label hides a point.
    for (const form::DiagramMark& mark : diagram.marks) {
        painter.setPen(colour(form::kDiagramMarkColours[static_cast<std::size_t>(mark.kind)]));
        const QString label = QString::fromStdString(mark.label);
        const form::LabelPlace place
            = form::labelPlace(frame, mark.at, metrics.horizontalAdvance(label), metrics.height(), width());
        painter.drawText(QPointF(place.left, place.top + metrics.ascent()), label);
    }
    for (const form::DiagramMark& mark : diagram.marks) {
        const QColor markColour = colour(form::kDiagramMarkColours[static_cast<std::size_t>(mark.kind)]);
        painter.setPen(markColour);
        painter.setBrush(markColour);
        painter.drawEllipse(QPointF(frame.x(mark.at.height), frame.y(mark.at.load)), 3.0, 3.0);
    }
}

} // namespace quelix
