// Draws the README's pictures of the four end types from the preview's own front view:
// the wire's outline and the centre line that the drawing holds, between the two seats;
// and of the barrel, hourglass and progressive springs, each beside its load–height
// diagram as the spring window paints it. Not a test and not installed: run it by hand,
//
//   build/default/tools/spring_pictures docs
#include "conversion/preview_picture.h"
#include "conversion/spring_design.h"
#include "form/load_diagram.h"
#include "qt/load_diagram_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 240;
constexpr int kCaption = 28; // pixels below the picture for the end type's name

QPointF toPoint(quelix::Point2 p)
{
    return {p.x, p.y};
}

// The preview's front view of `request` in a `kWidth` × `kHeight` picture at the top left
// of `image`, with a caption below it; false (and why, on the error stream) when the
// fields are refused.
bool paintFront(QImage& image, quelix::PreviewRequest request, const QString& caption,
    std::optional<quelix::SpringDesign>* spring = nullptr)
{
    request.rects[static_cast<std::size_t>(quelix::PreviewView::Front)] = {0, 0, kWidth, kHeight};
    request.margin = 14;
    const quelix::PreviewPicture picture = quelix::drawPreview(request);
    if (!picture.refusal.empty()) {
        std::cerr << "spring_pictures: " << picture.refusal << "\n";
        return false;
    }
    if (spring != nullptr)
        *spring = picture.spring;
    const quelix::ViewPicture& front = picture.views[static_cast<std::size_t>(quelix::PreviewView::Front)];

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The seats: the planes the spring stands on and is pressed by, at 0 and at the free length.
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    for (const double height : {0.0, picture.geometry.axisTop}) {
        const double y = front.fit.toPixels({0, height}).y;
        painter.drawLine(QPointF(4, y), QPointF(kWidth - 4, y));
    }
    painter.setPen(QPen(QColor(40, 90, 200), 1, Qt::DashLine));
    for (const quelix::Segment& segment : front.helix)
        painter.drawLine(toPoint(segment.from), toPoint(segment.to));
    painter.setPen(QPen(Qt::black, 1.4));
    for (const quelix::Segment& segment : front.wireOutline)
        painter.drawLine(toPoint(segment.from), toPoint(segment.to));

    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(0, kHeight, kWidth, kCaption), Qt::AlignCenter, caption);
    return true;
}

bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    std::cerr << "spring_pictures: cannot write " << path.toStdString() << "\n";
    return false;
}

bool drawEnds(const QString& path, quelix::EndType ends)
{
    // Few active coils, so that the ends take a good part of the picture.
    quelix::PreviewRequest request;
    request.fields.diameter = "20";
    request.fields.pitch = "6";
    request.fields.turns = "3";
    request.fields.spring.endType = quelix::endTypeName(ends);
    request.fields.spring.wire = "2";
    QImage image(kWidth, kHeight + kCaption, QImage::Format_RGB32);
    image.fill(Qt::white);
    return paintFront(image, request, QString::fromUtf8(std::string(quelix::endTypeName(ends)).c_str()))
        && save(image, path);
}

// A spring whose pitch and diameter are given by rows: its front view, and right of it
// the load–height diagram painted by the spring window's own view.
bool drawProfile(const QString& path, const quelix::ConvertRequest& fields, const QString& caption)
{
    constexpr int kDiagramWidth = 300;
    quelix::PreviewRequest request;
    request.fields = fields;
    QImage image(kWidth + kDiagramWidth, kHeight + kCaption, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::optional<quelix::SpringDesign> spring;
    if (!paintFront(image, request, caption, &spring) || !spring)
        return false;
    quelix::LoadDiagramView diagram(nullptr);
    diagram.resize(kDiagramWidth, kHeight + kCaption);
    diagram.setDiagram(quelix::form::loadDiagram(*spring));
    QPainter painter(&image);
    diagram.render(&painter, QPoint(kWidth, 0));
    painter.end();
    return save(image, path);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: spring_pictures DOCS_FOLDER\n";
        return 2;
    }
    const QString docs = QString::fromLocal8Bit(argv[1]);
    bool saved = true;
    for (const quelix::EndType ends :
        {quelix::EndType::Closed, quelix::EndType::ClosedGround, quelix::EndType::Open, quelix::EndType::OpenGround}) {
        const QString name = QString::fromUtf8(std::string(quelix::endTypeName(ends)).c_str());
        saved = drawEnds(docs + "/spring-" + name + ".png", ends) && saved;
    }

    // The README's barrel, hourglass and progressive springs, as its commands give them.
    quelix::ConvertRequest barrel;
    barrel.diameter = "20";
    barrel.pitch = "6";
    barrel.profile = "3:6:20 2:9:24 3:6:20";
    barrel.spring.endType = "closed";
    barrel.spring.wire = "2";
    quelix::ConvertRequest hourglass = barrel;
    hourglass.profile = "3:6:20 2:9:16 3:6:20";
    hourglass.spring.endType = "closed-ground";
    quelix::ConvertRequest progressive;
    progressive.diameter = "10";
    progressive.pitch = "3";
    progressive.profile = "3:3:10 3:5:10";
    progressive.spring.endType = "open";
    progressive.spring.wire = "1";
    progressive.spring.shearModulus = "80000";
    progressive.spring.height1 = "10";
    progressive.spring.height2 = "7.75";
    saved = drawProfile(docs + "/profile-barrel.png", barrel, QStringLiteral("たる形")) && saved;
    saved = drawProfile(docs + "/profile-hourglass.png", hourglass, QStringLiteral("つづみ形")) && saved;
    saved = drawProfile(docs + "/profile-progressive.png", progressive, QStringLiteral("不等ピッチ")) && saved;
    return saved ? 0 : 1;
}
