#include "qt/preview_window.h"

#include "conversion/convert_request.h"
#include "conversion/preview_picture.h"
#include "form/captions.h"
#include "form/spring_form.h"
#include "qt/figure_label.h"
#include "qt/form_pixels.h"
#include "qt/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>
#include <vector>

namespace quelix {

// What the worker hands back: the picture's figures and each view painted.
struct RenderedPreview {
    PreviewPicture picture;
    std::array<QImage, kPreviewViewCount> images;
};

// One view: shows the image the worker painted for it, and tells the window when its
// size changes or, for the turned view, when the mouse presses and drags it.
class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(160, 160); // small enough to fit beside the form on a small screen
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setImage(QImage image)
    {
        image_ = std::move(image);
        update();
    }
    void clear()
    {
        image_ = {};
        update();
    }

    std::function<void()> resized;
    // Set on the view that turns.
    std::function<void(QPointF)> pressed;
    std::function<void(QPointF)> dragged;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!image_.isNull())
            painter.drawImage(QPointF(0, 0), image_);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (resized)
            resized();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (pressed)
            pressed(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (dragged && (event->buttons() & Qt::LeftButton))
            dragged(event->position());
    }

private:
    QImage image_;
};

namespace {

using form_pixels::text;

struct Job {
    PreviewRequest request;
    std::array<QSize, kPreviewViewCount> sizes; // in device pixels
    qreal pixelRatio = 1.0;
};

QPen pen(const form::Stroke& stroke, qreal pixelRatio)
{
    return QPen(QColor(stroke.colour.red, stroke.colour.green, stroke.colour.blue), stroke.width * pixelRatio,
        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPolyline(QPainter& painter, const std::vector<Point2>& points)
{
    QPolygonF polyline;
    for (const Point2& point : points)
        polyline << QPointF(point.x, point.y);
    painter.drawPolyline(polyline);
}

void drawRuns(QPainter& painter, const std::vector<Segment>& segments)
{
    for (const std::vector<Point2>& run : form::joinRuns(segments))
        drawPolyline(painter, run);
}

QImage paintView(const ViewPicture& view, QSize size, qreal pixelRatio)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The maths works in device pixels; the painter counts in logical ones.
    painter.scale(1 / pixelRatio, 1 / pixelRatio);

    painter.setPen(pen(form::kGuideStroke, pixelRatio));
    for (const auto& line : view.crossAndAxis)
        drawPolyline(painter, line);
    painter.setPen(pen(form::kCircleStroke, pixelRatio));
    drawPolyline(painter, view.baseCircle);
    painter.setPen(pen(form::kWireStroke, pixelRatio));
    drawRuns(painter, view.wireOutline);
    painter.setPen(pen(form::kHelixStroke, pixelRatio));
    drawRuns(painter, view.helix);
    return image;
}

RenderedPreview renderPreview(const Job& job)
{
    RenderedPreview rendered;
    rendered.picture = drawPreview(job.request);
    if (!rendered.picture.refusal.empty())
        return rendered;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        rendered.images[view] = paintView(rendered.picture.views[view], job.sizes[view], job.pixelRatio);
        rendered.picture.views[view] = {}; // painted: the segments are not needed any more
    }
    return rendered;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , pause_(new QTimer(this))
    , worker_(new QFutureWatcher<RenderedPreview>(this))
{
    setObjectName("PreviewWindow");
    setWindowTitle(text(form::caption::kPreviewTitle));

    refusal_ = new QLabel;
    refusal_->setObjectName("RefusalMessage");
    refusal_->setAlignment(Qt::AlignCenter);
    refusal_->setWordWrap(true);

    pages_ = new QStackedWidget;
    pages_->addWidget(makeViews());
    pages_->addWidget(refusal_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    pause_->setSingleShot(true);
    pause_->setInterval(form::kPreviewPauseMilliseconds);
    connect(pause_, &QTimer::timeout, this, &PreviewWindow::compute);
    connect(worker_, &QFutureWatcher<RenderedPreview>::finished, this, &PreviewWindow::computed);
}

PreviewWindow::~PreviewWindow()
{
    // The worker holds only its own copies; its result is simply not shown.
    worker_->disconnect();
}

QWidget* PreviewWindow::makeViews()
{
    auto* views = new QWidget;
    auto* grid = new QGridLayout(views);
    const char* names[] = {"TopView", "FrontView", "TurnedView"};
    const QString captions[]
        = {text(form::caption::kTopView), text(form::caption::kFrontView), text(form::caption::kTurnedView)};
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        auto* canvas = new PreviewCanvas(views);
        canvas->setObjectName(names[view]);
        canvas->resized = [this] { schedule(); };
        canvases_[view] = canvas;
        // Each cell holds its caption above its view.
        const form::GridCell cell = form::viewCell(static_cast<PreviewView>(view));
        grid->addWidget(new QLabel(captions[view]), 2 * cell.row, cell.column);
        grid->addWidget(canvas, 2 * cell.row + 1, cell.column);
    }
    PreviewCanvas* turnedView = canvases_[static_cast<std::size_t>(PreviewView::Turned)];
    turnedView->pressed = [this](QPointF at) { model_.pressAt(at.x(), at.y()); };
    turnedView->dragged = [this](QPointF at) {
        if (model_.dragTo(at.x(), at.y()))
            compute();
    };
    turnedView->setCursor(Qt::OpenHandCursor);
    grid->addWidget(makeFigures(), 2 * form::kFiguresCell.row + 1, form::kFiguresCell.column, Qt::AlignTop);
    return views;
}

QWidget* PreviewWindow::makeFigures()
{
    auto* figures = new QWidget;
    figureRows_ = new QFormLayout(figures);
    // As many lines as a spring's figures take; a helix's first five named as before a
    // picture comes.
    const char* names[] = {"VertexCount", "TotalHeight", "FinalDiameter", "FinalPitch", "HelixLength"};
    const auto captions = form::previewFigureCaptions();
    for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
        auto* caption = new QLabel(figure < captions.size() ? text(captions[figure]) : QString());
        auto* value = new FigureLabel;
        if (figure < std::size(names))
            value->setObjectName(names[figure]);
        figureRows_->addRow(caption, value);
        figureRows_->setRowVisible(static_cast<int>(figure), figure < captions.size());
        figureCaptions_[figure] = caption;
        figures_[figure] = value;
    }
    // コピー in the figures' context menu: all of them as text, as quelix-convert
    // --figures prints them.
    auto* copy = new QAction(text(form::caption::kCopyFigures), figures);
    copy->setObjectName("CopyFigures");
    connect(copy, &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(QString::fromStdString(form::figuresToCopy(model_.fields()))); });
    figures->addAction(copy);
    // On the captions and between the lines; a value keeps its own menu, to copy what is
    // selected of it.
    figures->setContextMenuPolicy(Qt::ActionsContextMenu);
    return figures;
}

void PreviewWindow::setFields(const ConvertRequest& fields)
{
    model_.setFields(fields);
    schedule();
}

bool PreviewWindow::isUpToDate() const
{
    return model_.isUpToDate() && !pause_->isActive();
}

void PreviewWindow::placeBeside(const QWidget& owner)
{
    placeBesideOwner(*this, owner, sizeHint(), minimumSizeHint());
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    compute();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::schedule()
{
    if (isVisible())
        pause_->start();
}

void PreviewWindow::compute()
{
    pause_->stop();
    if (!model_.startComputing())
        return;
    std::array<PixelRect, kPreviewViewCount> rects;
    Job job;
    job.pixelRatio = devicePixelRatioF();
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        job.sizes[view] = (canvases_[view]->size() * job.pixelRatio).expandedTo(QSize(1, 1));
        rects[view]
            = {0, 0, static_cast<double>(job.sizes[view].width()), static_cast<double>(job.sizes[view].height())};
    }
    job.request = model_.request(rects, job.pixelRatio);
    worker_->setFuture(QtConcurrent::run(renderPreview, std::move(job)));
}

void PreviewWindow::computed()
{
    if (!model_.finishComputing()) {
        compute();
        return;
    }
    showRendered(worker_->result());
    emit pictureShown();
}

void PreviewWindow::showRendered(const RenderedPreview& rendered)
{
    const form::PreviewPage page = form::previewPage(rendered.picture);
    if (page.refused) {
        refusal_->setText(QString::fromStdString(page.refusal));
        pages_->setCurrentWidget(refusal_);
        for (PreviewCanvas* canvas : canvases_)
            canvas->clear();
        return;
    }
    for (std::size_t view = 0; view < kPreviewViewCount; ++view)
        canvases_[view]->setImage(rendered.images[view]);
    for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
        const bool shown = figure < page.rows.size();
        if (shown) {
            const form::PreviewFigure& row = page.rows[figure];
            figureCaptions_[figure]->setText(text(row.caption));
            figures_[figure]->setObjectName(QString::fromLatin1(row.name.data(), qsizetype(row.name.size())));
            figures_[figure]->setText(QString::fromStdString(row.text));
        } else {
            figures_[figure]->setObjectName(QString());
            figures_[figure]->clear();
        }
        figureRows_->setRowVisible(static_cast<int>(figure), shown);
    }
    pages_->setCurrentIndex(0);
}

} // namespace quelix
