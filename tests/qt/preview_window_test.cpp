#include "qt/preview_window.h"

#include "conversion/preview_picture.h"
#include "qt/quelix_window.h"
#include "tests/qt/form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace quelix {

using form::ControlRole;

// Pixels of one colour in a grabbed view, told apart by hue, as a person would see them.
struct Blob {
    int count = 0;
    QRect box;
};

enum class Part { Helix, Circle, Guide };

Blob find(const QImage& image, Part part)
{
    Blob blob;
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int r = c.red();
            const int g = c.green();
            const int b = c.blue();
            bool match = false;
            switch (part) {
            case Part::Helix:
                match = b > r + 60 && b > g + 30;
                break;
            case Part::Circle:
                match = r > b + 80 && r > g + 30;
                break;
            case Part::Guide:
                match = std::abs(r - g) < 12 && std::abs(g - b) < 12 && r < 215;
                break;
            }
            if (!match)
                continue;
            ++blob.count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (blob.count > 0)
        blob.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return blob;
}

QPointF centreOf(const QRect& box)
{
    return {(box.left() + box.right()) / 2.0, (box.top() + box.bottom()) / 2.0};
}

// The rectangle that holds `points`, in pixels.
QRectF boundsOf(const std::vector<Point2>& points)
{
    if (points.empty())
        return {};
    double left = points.front().x;
    double right = left;
    double top = points.front().y;
    double bottom = top;
    for (const Point2& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Whether painted pixels cover what the layout's points span, give or take the pen's
// width and its antialiased edge.
bool closeTo(const QRect& painted, const QRectF& laidOut)
{
    constexpr double kSlack = 2.5;
    return std::abs(painted.left() - laidOut.left()) <= kSlack && std::abs(painted.right() - laidOut.right()) <= kSlack
        && std::abs(painted.top() - laidOut.top()) <= kSlack && std::abs(painted.bottom() - laidOut.bottom()) <= kSlack;
}

// Where the preview's own maths puts the centre line of `fields` in a view of `size` at
// `angles`: the box of its points, in the view's pixels.
QRectF projectedHelix(const ConvertRequest& fields, PreviewView view, QSize size, ViewAngles angles = {})
{
    PreviewRequest request;
    request.fields = fields;
    request.angles = angles;
    request.rects.fill({0, 0, static_cast<double>(size.width()), static_cast<double>(size.height())});
    const PreviewPicture picture = drawPreview(request);
    std::vector<Point2> points;
    for (const Segment& segment : picture.views[static_cast<std::size_t>(view)].helix)
        points.insert(points.end(), {segment.from, segment.to});
    return boundsOf(points);
}

class PreviewWindowTest : public QObject, protected test::FormFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theMenuBarSitsAboveTheFormAndMovesNothing();
    void f5OpensThePreviewOfTheFields();
    void thePreviewOpensBesideTheFormInsideTheScreen();
    void typingUpdatesThePreviewOncePerPause();
    void aRefusalIsShownInPlaceOfThePicture_data();
    void aRefusalIsShownInPlaceOfThePicture();
    void aFigureTooLargeForADoubleSaysSo();
    void theTopViewShowsTheHelixAroundACentredCircle();
    void theFrontViewShowsTheHelixAlongTheAxis();
    void theWindingDirectionMirrorsTheTopView();
    void theTurnedViewTurnsWithTheMouse();
    void eachViewShowsItsPartsWhereTheLayoutPutsThem();

private:
    template <typename Widget = QWidget> Widget* control(QWidget* parent, const char* name)
    {
        auto* widget = parent->findChild<Widget*>(name);
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    using test::FormFixture::control;
    // Opens the preview with F5 and waits for its picture.
    PreviewWindow* openPreview()
    {
        QTest::keyClick(window_.get(), Qt::Key_F5);
        PreviewWindow* preview = window_->preview();
        if (preview == nullptr || !preview->isVisible())
            return nullptr;
        if (!settle(preview))
            return nullptr;
        return preview;
    }
    static bool settle(PreviewWindow* preview)
    {
        return QTest::qWaitFor([preview] { return preview->isUpToDate(); }, 10000);
    }
    QString figure(const char* name) { return control<QLabel>(window_->preview(), name)->text(); }
    QImage grabView(const char* name) { return control(window_->preview(), name)->grab().toImage(); }
};

void PreviewWindowTest::init()
{
    startForm();
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
}

void PreviewWindowTest::cleanup()
{
    stopForm();
}

void PreviewWindowTest::theMenuBarSitsAboveTheFormAndMovesNothing()
{
    auto* menuBar = control<QMenuBar>(window_.get(), "");
    const QList<QAction*> menus = menuBar->actions();
    QCOMPARE(menus.size(), 2);
    // Each with its access key, Alt+V and Alt+S.
    QCOMPARE(menus.front()->text(), QStringLiteral("表示(&V)"));
    QCOMPARE(menus.back()->text(), QStringLiteral("ばね(&S)"));
    const QList<QAction*> items = menus.front()->menu()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.front()->text(), QStringLiteral("プレビュー"));
    QCOMPARE(items.front()->shortcut(), QKeySequence(Qt::Key_F5));

    // The form starts below the menu bar, and every control keeps its place on the form.
    QWidget* form = control(window_.get(), "QuelixForm");
    QCOMPARE(form->pos(), QPoint(0, menuBar->height()));
    QCOMPARE(form->size(), QSize(409, 401));
    QCOMPARE(
        control(ControlRole::DiameterEdit)->mapTo(window_.get(), QPoint(0, 0)), QPoint(280, 40 + menuBar->height()));
    QCOMPARE(window_->size(), QSize(409, 401 + menuBar->height()));
    QCOMPARE(QApplication::focusWidget(), control(ControlRole::ConvertButton));
}

void PreviewWindowTest::f5OpensThePreviewOfTheFields()
{
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    QVERIFY(preview->isWindow());
    QCOMPARE(figure("VertexCount"), QStringLiteral("73"));
    QCOMPARE(figure("TotalHeight"), QStringLiteral("2"));
    QCOMPARE(figure("FinalDiameter"), QStringLiteral("10"));
    QCOMPARE(figure("FinalPitch"), QStringLiteral("2"));
    // 73 vertices on one turn of radius 5 rising 2: a little under the true helix.
    const double length = figure("HelixLength").toDouble();
    QVERIFY(length < std::hypot(10 * M_PI, 2.0) && length > std::hypot(10 * M_PI, 2.0) * 0.999);
    QVERIFY(control(preview, "TopView")->isVisible());
    QVERIFY(!control(preview, "RefusalMessage")->isVisible());
    QVERIFY(shown_.isEmpty());

    // F5 again brings the same window back.
    QTest::keyClick(window_.get(), Qt::Key_F5);
    QCOMPARE(window_->preview(), preview);
}

void PreviewWindowTest::thePreviewOpensBesideTheFormInsideTheScreen()
{
    // The form at the screen's left edge, then at its right edge: the preview takes the
    // other side. Without a window manager, nothing else would move it off the form.
    const QRect screen = window_->screen()->availableGeometry();
    for (const bool formOnTheLeft : {true, false}) {
        window_.reset(new QuelixWindow);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->move(
            formOnTheLeft ? screen.left() : screen.right() - window_->frameGeometry().width() + 1, screen.top());
        type(ControlRole::DiameterEdit, "10");
        type(ControlRole::PitchEdit, "2");
        PreviewWindow* preview = openPreview();
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->windowTitle(), QStringLiteral("プレビュー — Quelix"));
        const QRect form = window_->frameGeometry();
        const QRect beside = preview->frameGeometry();
        QVERIFY2(!beside.intersects(form),
            qPrintable(QStringLiteral("form %1,%2 %3×%4; preview %5,%6 %7×%8")
                           .arg(form.x())
                           .arg(form.y())
                           .arg(form.width())
                           .arg(form.height())
                           .arg(beside.x())
                           .arg(beside.y())
                           .arg(beside.width())
                           .arg(beside.height())));
        QVERIFY2(screen.contains(beside),
            qPrintable(QStringLiteral("screen %1×%2; preview %3,%4 %5×%6, minimum %7×%8")
                           .arg(screen.width())
                           .arg(screen.height())
                           .arg(beside.x())
                           .arg(beside.y())
                           .arg(beside.width())
                           .arg(beside.height())
                           .arg(preview->minimumSizeHint().width())
                           .arg(preview->minimumSizeHint().height())));
        QCOMPARE(beside.left() > form.left(), formOnTheLeft);
    }
}

void PreviewWindowTest::typingUpdatesThePreviewOncePerPause()
{
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    QSignalSpy shown(preview, &PreviewWindow::pictureShown);

    type(ControlRole::TurnsEdit, "10000"); // five keys in a row: one picture, of the last text
    type(ControlRole::DiameterIncrementEdit, "0.5");
    type(ControlRole::PitchIncrementEdit, "0.01");
    QVERIFY(!preview->isUpToDate());
    QVERIFY(settle(preview));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(figure("VertexCount"), QStringLiteral("720,001"));
    QCOMPARE(figure("TotalHeight"), QStringLiteral("1020000"));
    QCOMPARE(figure("FinalDiameter"), QStringLiteral("5010"));
    QCOMPARE(figure("FinalPitch"), QStringLiteral("202"));
    // The front view shows the last fields' coil where the projection puts it.
    ConvertRequest fields;
    fields.diameter = "10";
    fields.pitch = "2";
    fields.turns = "10000";
    fields.diameterIncrement = "0.5";
    fields.pitchIncrement = "0.01";
    const QImage front = grabView("FrontView");
    QVERIFY(closeTo(find(front, Part::Helix).box, projectedHelix(fields, PreviewView::Front, front.size())));
}

void PreviewWindowTest::aRefusalIsShownInPlaceOfThePicture_data()
{
    QTest::addColumn<ControlRole>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no pitch") << ControlRole::PitchEdit << "0"
                              << "ピッチを入力してください。";
    QTest::newRow("no diameter") << ControlRole::DiameterEdit << "abc"
                                 << "直径を入力してください。";
    QTest::newRow("too many turns") << ControlRole::TurnsEdit << "10001"
                                    << "巻数が多すぎます。10000巻以下にしてください。";
    QTest::newRow("a field beyond a double") << ControlRole::DiameterIncrementEdit << "1e999"
                                             << "径増分の値が大きすぎます。";
    QTest::newRow("coordinates beyond a double")
        << ControlRole::DiameterEdit << "1.7e308"
        << "図形の座標が大きすぎて書けません。直径、ピッチ、増分の値を小さくしてください。";
}

void PreviewWindowTest::aRefusalIsShownInPlaceOfThePicture()
{
    QFETCH(ControlRole, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    const QString previous = control<QLineEdit>(field)->text();
    // (Once the figures' layout has settled.)
    QTest::qWait(50);
    const QRect before = preview->frameGeometry();

    type(field, text);
    QVERIFY(settle(preview));
    QTest::qWait(50);
    auto* refusal = control<QLabel>(preview, "RefusalMessage");
    QVERIFY(refusal->isVisible());
    QCOMPARE(refusal->text(), message);
    // However long the refusal, the window keeps its place and size: the text wraps.
    QCOMPARE(preview->frameGeometry(), before);
    QVERIFY(!control(preview, "TopView")->isVisible());
    QVERIFY(shown_.isEmpty()); // inline, never a message box

    type(field, previous);
    QVERIFY(settle(preview));
    QVERIFY(!refusal->isVisible());
    QVERIFY(control(preview, "TopView")->isVisible());
    QCOMPARE(figure("VertexCount"), QStringLiteral("73"));
}

void PreviewWindowTest::aFigureTooLargeForADoubleSaysSo()
{
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    // The file holds coordinates of 5e307; the length of its polyline is beyond a double.
    type(ControlRole::DiameterEdit, "1e308");
    QVERIFY(settle(preview));
    QVERIFY(control(preview, "TopView")->isVisible());
    QCOMPARE(figure("FinalDiameter"), QStringLiteral("1e+308"));
    QCOMPARE(figure("HelixLength"), QStringLiteral("大きすぎて表示できません"));
    // Widened for the long figure, it stays on the screen and off the form.
    QTest::qWait(50);
    const QRect screen = window_->screen()->availableGeometry();
    QVERIFY(screen.contains(preview->frameGeometry()));
    if (screen.width() >= window_->frameGeometry().width() + preview->frameGeometry().width() + 8)
        QVERIFY(!preview->frameGeometry().intersects(window_->frameGeometry()));
}

void PreviewWindowTest::theTopViewShowsTheHelixAroundACentredCircle()
{
    type(ControlRole::TurnsEdit, "2");
    type(ControlRole::DiameterIncrementEdit, "2"); // a spiral from radius 5 out to 7
    QVERIFY(openPreview() != nullptr);
    const QImage image = grabView("TopView");
    const QPointF middle((image.width() - 1) / 2.0, (image.height() - 1) / 2.0);

    const Blob circle = find(image, Part::Circle);
    const Blob helix = find(image, Part::Helix);
    const Blob guides = find(image, Part::Guide);
    QVERIFY2(helix.count > 300, qPrintable(QString::number(helix.count)));
    QVERIFY(circle.count > 100);
    // The circle is round and on the axis, in the middle of the view.
    QVERIFY(std::abs(circle.box.width() - circle.box.height()) <= 2);
    QVERIFY((centreOf(circle.box) - middle).manhattanLength() <= 2);
    QVERIFY((centreOf(guides.box) - middle).manhattanLength() <= 2);
    // The drawing's proportions: the cross reaches 1.2 radii, the spiral 7 radii of 5.
    QVERIFY(std::abs(guides.box.width() / double(circle.box.width()) - 1.2) < 0.03);
    QVERIFY(std::abs(helix.box.right() - middle.x()) / (circle.box.width() / 2.0) > 1.35);
    // The largest reach (radius 7) fills the view but for its margin.
    QVERIFY(helix.box.right() >= image.width() - 10);
}

void PreviewWindowTest::theFrontViewShowsTheHelixAlongTheAxis()
{
    type(ControlRole::TurnsEdit, "3");
    QVERIFY(openPreview() != nullptr);
    const QImage image = grabView("FrontView");
    const Blob helix = find(image, Part::Helix);
    const Blob guides = find(image, Part::Guide);
    QVERIFY(helix.count > 300);
    // Height 6 over a width of 10: the coil fills the view's height, on the axis.
    QVERIFY(std::abs(helix.box.height() / double(helix.box.width()) - 0.6) < 0.03);
    QVERIFY(std::abs(centreOf(helix.box).x() - (image.width() - 1) / 2.0) <= 2);
    QVERIFY(std::abs(helix.box.height() - guides.box.height()) <= 3); // the axis rises as far as the coil
}

void PreviewWindowTest::theWindingDirectionMirrorsTheTopView()
{
    type(ControlRole::TurnsEdit, "0.25"); // a quarter turn: towards +Y when right-handed
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    const auto helixCentre = [this] {
        const QImage image = grabView("TopView");
        return centreOf(find(image, Part::Helix).box).y() - (image.height() - 1) / 2.0;
    };
    QVERIFY(helixCentre() < -10); // above the middle: +Y is up
    QTest::mouseClick(control(ControlRole::LeftHandedOption), Qt::LeftButton);
    QVERIFY(settle(preview));
    QVERIFY(helixCentre() > 10);
}

void PreviewWindowTest::theTurnedViewTurnsWithTheMouse()
{
    type(ControlRole::TurnsEdit, "3");
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    QWidget* turned = control(preview, "TurnedView");
    const ViewAngles start = preview->angles();

    QTest::mousePress(turned, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 80), turned->mapToGlobal(QPointF(160, 80)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(turned, &move);
    QTest::mouseRelease(turned, Qt::LeftButton, {}, QPoint(160, 80));
    QVERIFY(settle(preview));

    QCOMPARE(preview->angles().azimuthDegrees, start.azimuthDegrees - 30);
    QCOMPARE(preview->angles().elevationDegrees, start.elevationDegrees - 10);
    // The view shows the helix at the angles dragged to, not at the first ones; the other
    // views do not turn.
    ConvertRequest fields;
    fields.diameter = "10";
    fields.pitch = "2";
    fields.turns = "3";
    const QImage image = turned->grab().toImage();
    const QRectF dragged = projectedHelix(fields, PreviewView::Turned, image.size(), preview->angles());
    QVERIFY(!closeTo(dragged.toAlignedRect(), projectedHelix(fields, PreviewView::Turned, image.size(), start)));
    QVERIFY(closeTo(find(image, Part::Helix).box, dragged));
    const QImage front = grabView("FrontView");
    QVERIFY(closeTo(find(front, Part::Helix).box, projectedHelix(fields, PreviewView::Front, front.size())));
}

// Each view of the D 10, P 2 coil of 2.5 turns growing by 1 and 0.5 a turn shows the helix,
// the base circle and the guides where the preview's layout puts them: every part is
// there and reaches as far as it should, whatever Qt's antialiasing does to its edges.
void PreviewWindowTest::eachViewShowsItsPartsWhereTheLayoutPutsThem()
{
    type(ControlRole::TurnsEdit, "2.5");
    type(ControlRole::DiameterIncrementEdit, "1");
    type(ControlRole::PitchIncrementEdit, "0.5");
    PreviewWindow* preview = openPreview();
    QVERIFY(preview != nullptr);
    constexpr int kSide = 320;
    // Sizes of their own, so that the fonts of the captions around them do not matter.
    for (const char* name : {"TopView", "FrontView", "TurnedView"})
        control(preview, name)->setFixedSize(kSide, kSide);
    QApplication::processEvents(); // lays the window out anew, which resizes the views
    QVERIFY(settle(preview));
    QCOMPARE(preview->devicePixelRatioF(), 1.0);

    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "2";
    request.fields.turns = "2.5";
    request.fields.diameterIncrement = "1";
    request.fields.pitchIncrement = "0.5";
    request.angles = preview->angles();
    request.rects.fill({0, 0, kSide, kSide});
    const PreviewPicture layout = drawPreview(request);
    QVERIFY(layout.refusal.empty());

    const char* names[] = {"TopView", "FrontView", "TurnedView"};
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        const QString name = QString::fromLatin1(names[view]);
        const QImage image = grabView(names[view]);
        QCOMPARE(image.size(), QSize(kSide, kSide));
        const ViewPicture& expected = layout.views[view];
        std::vector<Point2> helixPoints;
        for (const Segment& segment : expected.helix)
            helixPoints.insert(helixPoints.end(), {segment.from, segment.to});

        const Blob helix = find(image, Part::Helix);
        QVERIFY2(helix.count > 300, qPrintable(name + QStringLiteral(": ") + QString::number(helix.count)));
        QVERIFY2(closeTo(helix.box, boundsOf(helixPoints)), qPrintable(name + QStringLiteral(": the helix")));
        const Blob circle = find(image, Part::Circle);
        QVERIFY2(circle.count > 30, qPrintable(name + QStringLiteral(": the circle")));
        QVERIFY2(closeTo(circle.box, boundsOf(expected.baseCircle)), qPrintable(name + QStringLiteral(": the circle")));
        QVERIFY2(find(image, Part::Guide).count > 20, qPrintable(name + QStringLiteral(": the guides")));
    }
    // From above, the circle is round and in the middle of the view, as is the axis.
    const QImage top = grabView("TopView");
    const Blob circle = find(top, Part::Circle);
    const QPointF middle((kSide - 1) / 2.0, (kSide - 1) / 2.0);
    QVERIFY(std::abs(circle.box.width() - circle.box.height()) <= 2);
    QVERIFY((centreOf(circle.box) - middle).manhattanLength() <= 2);
    QVERIFY((centreOf(find(top, Part::Guide).box) - middle).manhattanLength() <= 2);
}

} // namespace quelix

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelix"));
    quelix::PreviewWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_window_test.moc"
