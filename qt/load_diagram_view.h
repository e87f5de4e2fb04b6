#pragma once

#include "form/load_diagram.h"

#include <QWidget>

#include <optional>

namespace quelix {

// The spring window's load–height diagram (荷重-高さ線図): paints what form::loadDiagram()
// describes, through form::diagramFrame(); empty while the spring is refused.
class LoadDiagramView : public QWidget {
    Q_OBJECT
public:
    explicit LoadDiagramView(QWidget* parent);

    void setDiagram(std::optional<form::LoadDiagram> diagram);
    const std::optional<form::LoadDiagram>& diagram() const { return diagram_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<form::LoadDiagram> diagram_;
};

} // namespace quelix
