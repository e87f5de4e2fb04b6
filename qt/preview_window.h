#pragma once

#include "conversion/preview_projection.h"
#include "form/preview_model.h"

#include <QWidget>

#include <array>

class QFormLayout;
class QLabel;
class QStackedWidget;
class QTimer;
template <typename T> class QFutureWatcher;

namespace quelix {

struct ConvertRequest;
class PreviewCanvas;
struct RenderedPreview;

// The preview of the drawing a Convert run would write: from above, from the front and
// turned with the mouse, with the figures a spring maker reads off a coil. It follows
// the fields after a short pause in typing, and computes and paints in a worker thread,
// so that even the largest coil never holds up the form. Where a run would refuse the
// fields, it shows that refusal in place of the picture; it never opens a message box.
// For a spring, the front view shows the wire's outline under its centre line. What it
// shows and when is form::PreviewModel's; this window paints and routes events.
//
//   Object name     What it shows
//   TopView         the X–Y view, with the base circle and the cross
//   FrontView       the X–Z view, with the axis
//   TurnedView      the turned view; dragging turns it
//   RefusalMessage  the refusal, in place of the views
//   VertexCount, TotalHeight, FinalDiameter, FinalPitch, HelixLength: the figures; a
//                   spring's are named as form::previewFigures() names them
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The fields to preview; the picture follows once typing pauses.
    void setFields(const ConvertRequest& fields);
    // Sizes and moves this window, before it is first shown, to stand beside `owner`
    // inside the screen (form::placeBeside()).
    void placeBeside(const QWidget& owner);
    // True when the picture shows the last fields, size and angle: nothing is waiting.
    bool isUpToDate() const;
    ViewAngles angles() const { return model_.angles(); }

signals:
    // A new picture (or refusal) is on screen.
    void pictureShown();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the preview, as it closes the spring window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeViews();
    QWidget* makeFigures();
    void schedule();
    void compute();
    void computed();
    void showRendered(const RenderedPreview& rendered);

    form::PreviewModel model_;
    QTimer* pause_;
    QFutureWatcher<RenderedPreview>* worker_;

    QStackedWidget* pages_;
    std::array<PreviewCanvas*, kPreviewViewCount> canvases_{};
    QLabel* refusal_;
    QFormLayout* figureRows_ = nullptr;
    std::array<QLabel*, form::kPreviewFigureRows> figureCaptions_{};
    std::array<QLabel*, form::kPreviewFigureRows> figures_{};
};

} // namespace quelix
