#include "qt/spring_window.h"

#include "conversion/output_path.h"
#include "form/captions.h"
#include "form/preview_layout.h"
#include "form/spring_form.h"
#include "qt/directory_list.h"
#include "qt/preview_window.h"
#include "qt/quelix_window.h"
#include "tests/qt/form_fixture.h"
#include "tests/support/dxf_reader.h"
#include "tests/support/fixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace quelix {

using form::SpringControlKind;
using form::SpringControlRole;

namespace {

QString qText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The README's worked example: SWP-B, d 2, D 20, 8 active coils at a pitch of 6, closed
// ground ends with one dead coil each. Its figures, worked out by hand there, as the
// window shows them (ten significant digits), in the order of the figures.
const std::pair<SpringControlRole, const char*> kWorkedExample[]
    = {{SpringControlRole::WireEdit, "2"}, {SpringControlRole::DiameterEdit, "20"},
        {SpringControlRole::ActiveCoilsEdit, "8"}, {SpringControlRole::LengthEdit, "6"}};
const QStringList kWorkedExampleFigures = {"10", "8", "52", "20", "2.453125", "10", "1.144833333", "78.5",
    "572.1264758", "22", "18", "630.6791075", "15.55349428"};

// The pixels of a front view in the wire's dark grey, and in the centre line's blue.
struct Painted {
    int count = 0;
    QRect box;
};
Painted paintedIn(const QImage& image, bool wire)
{
    Painted painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool grey = std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
            // The guides are a lighter grey (165), and their antialiased edges lighter still.
            const bool match = wire ? grey && c.red() < 140 : c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
            if (!match)
                continue;
            ++painted.count;
            painted.box |= QRect(x, y, 1, 1);
        }
    }
    return painted;
}

} // namespace

class SpringWindowTest : public QObject, protected test::FormFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theMenuOpensOneSpringWindowBesideTheForm();
    void itsControlsFollowTheTable();
    void theWorkedExampleShowsItsFiguresAsItIsTyped();
    void theNotesShowARefusalOrTheWarnings_data();
    void theNotesShowARefusalOrTheWarnings();
    void theKindChoicesReadTheFieldAsTheyNameIt();
    void convertWritesTheSpringIntoTheFormsFolder();
    void aRefusedConvertWritesNothingAndSaysWhy();
    void itsPreviewFollowsTheSpringAndShowsTheWire();
    void thePreviewsAreNamedAndCloseWithEscapeOrWithTheirWindow();
    void openEndsGreyOutTheDeadCoilsAndTransition();
    void itShowsWhereConvertWritesAsTheFormChanges();
    void aDoubleClickSelectsTheWholeFigure();
    void copyPutsEveryFigureOnTheClipboard();
    void itsPreviewShowsTheSpringsFiguresAndThePolylinesWhereTheyDiffer();

private:
    // Chooses ばね → ばねの設計 in the form's menu bar, as a user would.
    SpringWindow* openFromMenu()
    {
        auto* menuBar = window_->findChild<QMenuBar*>();
        QAction* item = nullptr;
        for (QAction* menu : menuBar->actions()) {
            if (menu->text() == qText(form::caption::kSpringMenu) && menu->menu() != nullptr)
                item = menu->menu()->actions().value(0);
        }
        if (item == nullptr || item->text() != qText(form::caption::kSpringDesignItem))
            return nullptr;
        item->trigger();
        return window_->springWindow();
    }
    // The spring window's control of `role`, found by the object name the table gives it,
    // and checked to be the one the window uses for that role.
    template <typename Widget = QWidget> Widget* control(SpringControlRole role)
    {
        const std::string_view name = form::springControl(role).objectName;
        auto* widget = spring_->findChild<Widget*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
        if (widget == nullptr || widget != spring_->control(role))
            qFatal("no spring control %.*s for its role", int(name.size()), name.data());
        return widget;
    }
    void type(SpringControlRole role, const QString& text)
    {
        auto* edit = control<QLineEdit>(role);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    void typeWorkedExample()
    {
        for (const auto& [role, text] : kWorkedExample)
            type(role, text);
    }
    // Picks the item at `index` of a choice from its list, with the keyboard.
    void choose(SpringControlRole role, int index)
    {
        auto* choice = control<QComboBox>(role);
        choice->showPopup();
        QTest::keyClick(choice->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(choice->view(), Qt::Key_Down);
        QTest::keyClick(choice->view(), Qt::Key_Return);
    }
    QStringList figures()
    {
        QStringList shown;
        for (std::size_t n = 0; n < form::SpringSummary{}.figures.size(); ++n)
            shown.append(control<QLabel>(form::springFigureValue(n))->text());
        return shown;
    }
    QString notes() { return control<QLabel>(SpringControlRole::Notes)->text(); }

    SpringWindow* spring_ = nullptr;
};

void SpringWindowTest::init()
{
    startForm();
    spring_ = openFromMenu();
    QVERIFY(spring_ != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(spring_));
}

void SpringWindowTest::cleanup()
{
    spring_ = nullptr;
    stopForm();
}

void SpringWindowTest::theMenuOpensOneSpringWindowBesideTheForm()
{
    QVERIFY(spring_->isWindow());
    QVERIFY(spring_->isVisible());
    QVERIFY(!spring_->isModal());
    // A window of its own, not a dialog of the form that a window manager keeps above it.
    QCOMPARE(spring_->parent(), nullptr);
    QCOMPARE(spring_->windowType(), Qt::Window);
    QVERIFY(spring_->windowHandle() != nullptr);
    QCOMPARE(spring_->windowHandle()->transientParent(), nullptr);
    QVERIFY(!spring_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(spring_->objectName(), QStringLiteral("SpringWindow"));
    QCOMPARE(spring_->windowTitle(), QStringLiteral("ばねの設計 — Quelix"));
    // The menu bar grew a menu; the form stays where it was, at the same size.
    const QWidget* form = window_->findChild<QWidget*>("QuelixForm");
    QCOMPARE(form->pos(), QPoint(0, window_->findChild<QMenuBar*>()->height()));
    QCOMPARE(form->size(), QSize(409, 401));
    // It opens where form::placeBeside() puts it beside the form, inside the screen, not
    // where the toolkit would centre a dialog.
    const QRect screen = window_->screen()->availableGeometry();
    const QRect formFrame = window_->frameGeometry();
    const QSize frame = spring_->frameGeometry().size();
    const form::ScreenRect expected
        = form::placeBeside({formFrame.x(), formFrame.y(), formFrame.width(), formFrame.height()}, frame.width(),
            frame.height(), frame.width(), frame.height(), {screen.x(), screen.y(), screen.width(), screen.height()},
            form::kBesideGapPixels);
    QCOMPARE(spring_->frameGeometry(), QRect(expected.left, expected.top, expected.width, expected.height));
    QVERIFY(screen.contains(spring_->frameGeometry()));

    // 閉じる hides it; the menu brings the same window back, as it was left.
    type(SpringControlRole::WireEdit, "2");
    QTest::mouseClick(control(SpringControlRole::CloseButton), Qt::LeftButton);
    QVERIFY(!spring_->isVisible());
    QCOMPARE(openFromMenu(), spring_);
    QVERIFY(spring_->isVisible());
    QCOMPARE(control<QLineEdit>(SpringControlRole::WireEdit)->text(), QStringLiteral("2"));
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                 [](const QWidget* w) { return qobject_cast<const SpringWindow*>(w) != nullptr; }),
        1);
    // Escape hides it too, as any dialog.
    QTest::keyClick(control(SpringControlRole::WireEdit), Qt::Key_Escape);
    QVERIFY(!spring_->isVisible());
    QVERIFY(window_->isVisible());
    QVERIFY(shown_.isEmpty());

    // The form comes to the front when the user turns to it, the spring window staying open;
    // closing the form closes it too, so that the program ends.
    QCOMPARE(openFromMenu(), spring_);
    QVERIFY(QTest::qWaitForWindowActive(spring_));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QVERIFY(spring_->isVisible());
    window_->close();
    QVERIFY(!spring_->isVisible());
}

void SpringWindowTest::itsControlsFollowTheTable()
{
    QCOMPARE(spring_->size(), QSize(576, 480)); // the table's twips over 15: its layout at 96 dpi
    const auto twipsAsPixels = [](int twips) { return twips / 15; };
    for (const form::SpringControl& entry : form::kSpringControls) {
        const QString name = QString::fromLatin1(entry.objectName.data(), qsizetype(entry.objectName.size()));
        const QString text = qText(entry.text);
        QWidget* widget = control(entry.role);
        QVERIFY2(widget->isVisible(), qPrintable(name));
        const QRect drawn(twipsAsPixels(entry.left), twipsAsPixels(entry.top), twipsAsPixels(entry.width),
            twipsAsPixels(entry.height));
        QCOMPARE(widget->pos(), drawn.topLeft());
        switch (entry.kind) {
        case SpringControlKind::Label: {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY2(label != nullptr, qPrintable(name));
            QCOMPARE(label->text(), text);
            // A caption may grow to its text.
            QVERIFY(label->width() >= drawn.width() && label->height() >= drawn.height());
            continue;
        }
        case SpringControlKind::Edit:
            QVERIFY2(qobject_cast<QLineEdit*>(widget) != nullptr, qPrintable(name));
            QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), text);
            break;
        case SpringControlKind::Choice: {
            auto* choice = qobject_cast<QComboBox*>(widget);
            QVERIFY2(choice != nullptr && !choice->isEditable(), qPrintable(name));
            QStringList items;
            for (int i = 0; i < choice->count(); ++i)
                items.append(choice->itemText(i));
            QStringList expected;
            for (const std::string& item : form::springChoices(entry.role))
                expected.append(QString::fromStdString(item));
            QCOMPARE(items, expected);
            QCOMPARE(choice->currentIndex(), form::springChoiceDefault(entry.role));
            break;
        }
        case SpringControlKind::Frame:
            QVERIFY2(qobject_cast<QGroupBox*>(widget) != nullptr, qPrintable(name));
            QCOMPARE(qobject_cast<QGroupBox*>(widget)->title(), text);
            break;
        case SpringControlKind::Figure:
            QVERIFY2(qobject_cast<QLabel*>(widget) != nullptr, qPrintable(name));
            QVERIFY(qobject_cast<QLabel*>(widget)->textInteractionFlags() & Qt::TextSelectableByMouse);
            break;
        case SpringControlKind::Notes: {
            auto* label = qobject_cast<QLabel*>(widget);
            QVERIFY2(label != nullptr && label->wordWrap(), qPrintable(name));
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            break;
        }
        case SpringControlKind::Button:
            QVERIFY2(qobject_cast<QPushButton*>(widget) != nullptr, qPrintable(name));
            QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
            QCOMPARE(qobject_cast<QPushButton*>(widget)->isDefault(), entry.role == SpringControlRole::ConvertButton);
            break;
        }
        QCOMPARE(widget->size(), drawn.size());
    }
    // The figures lie above their frame, where a click reaches them.
    const QWidget* frame = control(SpringControlRole::FiguresFrame);
    QCOMPARE(spring_->childAt(control(SpringControlRole::SpringRateValue)->geometry().center()),
        control(SpringControlRole::SpringRateValue));
    QVERIFY(frame->geometry().contains(control(SpringControlRole::MassValue)->geometry()));

    // Tab goes round the controls in the table's order.
    const std::vector<const form::SpringControl*> order = form::springControlsInTabOrder();
    QCOMPARE(order.size(), std::size_t{18});
    // コピー takes the focus once there are figures to copy.
    typeWorkedExample();
    QVERIFY(control(SpringControlRole::CopyButton)->isEnabled());
    control(order.front()->role)->setFocus();
    for (std::size_t n = 1; n <= order.size(); ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const form::SpringControl* next = order[n % order.size()];
        QVERIFY2(QApplication::focusWidget() == control(next->role), next->objectName.data());
    }
}

void SpringWindowTest::theWorkedExampleShowsItsFiguresAsItIsTyped()
{
    // Nothing typed yet: the first field a run would refuse.
    QCOMPARE(figures(), QStringList(13, QString()));
    // In the field's words: 平均径 D, not the plain helix's 直径.
    QCOMPARE(notes(), QStringLiteral("平均径 Dを入力してください。"));

    typeWorkedExample();
    QCOMPARE(figures(), kWorkedExampleFigures); // at once, with no pause
    QCOMPARE(notes(), QString());
    QVERIFY(shown_.isEmpty());

    // Another material changes the rate by its G: SUS304, 68.5 × 10³.
    const std::vector<std::string> materials = form::springChoices(SpringControlRole::MaterialChoice);
    const auto sus304 = std::find_if(
        materials.begin(), materials.end(), [](const std::string& item) { return item.starts_with("SUS304（"); });
    QVERIFY(sus304 != materials.end());
    choose(SpringControlRole::MaterialChoice, int(sus304 - materials.begin()));
    QCOMPARE(control<QLabel>(SpringControlRole::SpringRateValue)->text(), QStringLiteral("2.140625"));
    type(SpringControlRole::ShearModulusEdit, "78500"); // G typed wins over the material's
    QCOMPARE(control<QLabel>(SpringControlRole::SpringRateValue)->text(), QStringLiteral("2.453125"));
}

void SpringWindowTest::theNotesShowARefusalOrTheWarnings_data()
{
    // Typed over the worked example, each as "ObjectName=text".
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownNotes");

    QTest::newRow("pitch equal to the wire")
        << QStringList{"Length=2"} << false
        << "ピッチが線径以下のため、有効部のコイルが接触します。ピッチを線径より大きくしてください。";
    QTest::newRow("wire as thick as the coil")
        << QStringList{"Wire=20"} << false << "線径がコイルの平均径以上です。線径を平均径より小さくしてください。";
    QTest::newRow("dead coils not whole")
        << QStringList{"DeadCoils=1.5"} << false << "座巻数には0以上の整数を入力してください。";
    QTest::newRow("few active coils") << QStringList{"ActiveCoils=2"} << true
                                      << "注意: 有効巻数が2で、3より少ないため、ばね定数が安定しません。";
    // c = 20 / 1; L0 = 6·40 + 2·1 = 242, 12.1 times D.
    QTest::newRow("two warnings, one a line")
        << QStringList{"Wire=1", "ActiveCoils=40"} << true
        << "注意: ばね指数（平均径÷線径）が20で、16より大きいため、形が安定しにくいばねです。\n"
           "注意: 自由長が平均径の12.1倍で、4倍を超えるため、座屈するおそれがあります。";
    QTest::newRow("conical") << QStringList{"DiameterIncrement=1"} << true
                             << "円すいばね: ばね定数は平均径が直線的に変わるものとして求めています。";
}

void SpringWindowTest::theNotesShowARefusalOrTheWarnings()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shownNotes);
    typeWorkedExample();

    std::vector<SpringControlRole> fields;
    for (const QString& field : typed) {
        const QString name = field.section('=', 0, 0);
        const auto entry = std::find_if(form::kSpringControls.begin(), form::kSpringControls.end(),
            [&](const form::SpringControl& c) { return qText(c.objectName) == name; });
        QVERIFY2(entry != form::kSpringControls.end(), qPrintable(name));
        fields.push_back(entry->role);
        type(entry->role, field.section('=', 1));
    }
    QCOMPARE(notes(), shownNotes);
    if (accepted)
        QVERIFY(!figures().contains(QString()));
    else
        QCOMPARE(figures(), QStringList(13, QString()));
    QVERIFY(shown_.isEmpty());

    // Mended, the window shows the spring again.
    for (const SpringControlRole field : fields)
        type(field, qText(form::springControl(field).text));
    typeWorkedExample();
    QCOMPARE(figures(), kWorkedExampleFigures);
    QCOMPARE(notes(), QString());
}

void SpringWindowTest::theKindChoicesReadTheFieldAsTheyNameIt()
{
    typeWorkedExample();
    // Switched, each number becomes the other quantity of the same spring: D 20 the outer
    // diameter 22 (D + d), p 6 the free length 52 (p·Na + 2·ne·d); the figures stay.
    choose(SpringControlRole::DiameterKindChoice, 1);
    QCOMPARE(control<QComboBox>(SpringControlRole::DiameterKindChoice)->currentText(), QStringLiteral("外径 (mm)"));
    QCOMPARE(control<QLineEdit>(SpringControlRole::DiameterEdit)->text(), QStringLiteral("22"));
    QCOMPARE(figures(), kWorkedExampleFigures);
    choose(SpringControlRole::LengthKindChoice, 1);
    QCOMPARE(control<QComboBox>(SpringControlRole::LengthKindChoice)->currentText(), QStringLiteral("自由長 L0 (mm)"));
    QCOMPARE(control<QLineEdit>(SpringControlRole::LengthEdit)->text(), QStringLiteral("52"));
    QCOMPARE(figures(), kWorkedExampleFigures);
    QCOMPARE(notes(), QString());

    const ConvertRequest request = spring_->currentRequest();
    QCOMPARE(request.spring.outerDiameter, std::string("22"));
    QCOMPARE(request.spring.freeLength, std::string("52"));
    QVERIFY(request.diameter.empty() && request.pitch.empty());

    // L0 50 back to the pitch: (50 − 4) / 8 = 5.75. L0 6 is refused (below the solid
    // height): no pitch follows from it, and the field is cleared.
    type(SpringControlRole::LengthEdit, "50");
    choose(SpringControlRole::LengthKindChoice, 0);
    QCOMPARE(control<QLineEdit>(SpringControlRole::LengthEdit)->text(), QStringLiteral("5.75"));
    choose(SpringControlRole::LengthKindChoice, 1);
    type(SpringControlRole::LengthEdit, "6");
    QVERIFY(!notes().isEmpty());
    choose(SpringControlRole::LengthKindChoice, 0);
    QCOMPARE(control<QLineEdit>(SpringControlRole::LengthEdit)->text(), QString());
    QCOMPARE(notes(), QStringLiteral("ピッチを入力してください。"));
}

void SpringWindowTest::convertWritesTheSpringIntoTheFormsFolder()
{
    // The form's folder and file name, set in the form.
    std::filesystem::create_directory(dir_->path() / "coils");
    auto* folders = test::formControl<DirectoryList>(window_.get(), form::ControlRole::DirectoryList);
    folders->setPath(QDir::currentPath() + "/coils");
    auto* fileName = test::formControl<QLineEdit>(window_.get(), form::ControlRole::FileNameEdit);
    fileName->setText(QStringLiteral("ばね.txt")); // as an input method leaves it

    // Two active coils warn: the warning is in the notes, and no message box repeats it.
    typeWorkedExample();
    type(SpringControlRole::ActiveCoilsEdit, "2");
    QVERIFY(notes().startsWith(QStringLiteral("注意: 有効巻数が2で")));
    QTest::keyClick(control(SpringControlRole::WireEdit), Qt::Key_Return); // Enter presses Convert

    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    const std::filesystem::path written = dir_->path() / "coils" / "ばね.dxf";
    QVERIFY(spring_->lastRun().written);
    QCOMPARE(spring_->lastRun().outputPath, written.string());
    QCOMPARE(spring_->lastRun().messages.size(), std::size_t{2});
    QCOMPARE(spring_->lastRun().messages.front().kind, Message::Kind::Warning);

    // Byte for byte what a run of the same spring writes.
    form::SpringEntry entry = form::SpringEntry::initial();
    for (const auto& [role, text] : kWorkedExample)
        entry.text(role) = text;
    entry.text(SpringControlRole::ActiveCoilsEdit) = "2";
    const ConvertResult expected = convert(form::springRequest(entry, dir_->path().string(), "expected"));
    QVERIFY(expected.written);
    QCOMPARE(test::readFile(written), test::readFile(dir_->path() / "expected.dxf"));

    // A spring's centre line: 2 + 2 coils of closed ground ends, from its seat to L0 = 6·2 + 2·2.
    const test::DxfDrawing drawing = test::readDxf(written);
    QCOMPARE(drawing.polylines.size(), std::size_t{1});
    const std::vector<test::Point3>& vertices = drawing.polylines.front().vertices;
    QCOMPARE(vertices.size(), std::size_t{4 * 72 + 1});
    const auto [lowest, highest] = std::minmax_element(
        vertices.begin(), vertices.end(), [](const test::Point3& a, const test::Point3& b) { return a.z < b.z; });
    QCOMPARE(lowest->z, 0.0);
    QCOMPARE(highest->z, 16.0);
}

void SpringWindowTest::aRefusedConvertWritesNothingAndSaysWhy()
{
    auto* fileName = test::formControl<QLineEdit>(window_.get(), form::ControlRole::FileNameEdit);
    QTest::keyClicks(fileName, QStringLiteral("spring"));
    typeWorkedExample();
    type(SpringControlRole::LengthEdit, "2");

    QTest::mouseClick(control(SpringControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_,
        QStringList{QStringLiteral(
            "ピッチが線径以下のため、有効部のコイルが接触します。ピッチを線径より大きくしてください。")});
    QVERIFY(!spring_->lastRun().written);
    QVERIFY(!std::filesystem::exists(dir_->path() / "spring.dxf"));

    // Without the form's file name, the same message as the form's Convert gives.
    shown_.clear();
    fileName->clear();
    type(SpringControlRole::LengthEdit, "6");
    QTest::mouseClick(control(SpringControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("ファイル名を入力してください。")});
    QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files), QStringList{"PreData.txt"});
}

void SpringWindowTest::openEndsGreyOutTheDeadCoilsAndTransition()
{
    typeWorkedExample();
    type(SpringControlRole::DeadCoilsEdit, "2.5");
    QVERIFY(figures().front().isEmpty()); // closed ends: 2.5 dead coils are refused
    const SpringControlRole greyed[] = {SpringControlRole::DeadCoilsCaption, SpringControlRole::DeadCoilsEdit,
        SpringControlRole::TransitionCaption, SpringControlRole::TransitionEdit};
    for (const SpringControlRole role : greyed)
        QVERIFY(control(role)->isEnabled());
    choose(SpringControlRole::EndTypeChoice, 2); // open ends
    for (const SpringControlRole role : greyed)
        QVERIFY(!control(role)->isEnabled());
    QVERIFY(control(SpringControlRole::WireEdit)->isEnabled());
    // What the greyed field holds is not read: the spring is accepted.
    QVERIFY(!figures().front().isEmpty());
    QVERIFY2(!notes().contains(QStringLiteral("座巻数")), qPrintable(notes()));
    QVERIFY(spring_->currentRequest().spring.deadCoils.empty()); // the default, not what the field holds
    choose(SpringControlRole::EndTypeChoice, 0);
    QVERIFY(control(SpringControlRole::DeadCoilsEdit)->isEnabled());
    QVERIFY(figures().front().isEmpty());
}

void SpringWindowTest::thePreviewsAreNamedAndCloseWithEscapeOrWithTheirWindow()
{
    QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
    PreviewWindow* preview = spring_->preview();
    QVERIFY(preview != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QCOMPARE(preview->windowTitle(), QStringLiteral("ばねのプレビュー — Quelix"));
    QTest::keyClick(preview, Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    QVERIFY(spring_->isVisible());

    // Back with its button; hidden with its window, by 閉じる as by Escape.
    for (const bool byClose : {true, false}) {
        QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
        QVERIFY(preview->isVisible());
        if (byClose)
            QTest::mouseClick(control(SpringControlRole::CloseButton), Qt::LeftButton);
        else
            QTest::keyClick(control(SpringControlRole::WireEdit), Qt::Key_Escape);
        QVERIFY(!spring_->isVisible());
        QVERIFY(!preview->isVisible());
        QVERIFY(openFromMenu() == spring_);
    }

    // The form's preview keeps its own name, and Escape closes it too.
    window_->findChild<QMenuBar*>()->actions().front()->menu()->actions().front()->trigger(); // 表示 → プレビュー
    PreviewWindow* formPreview = window_->preview();
    QVERIFY(formPreview != nullptr && formPreview->isVisible());
    QCOMPARE(formPreview->windowTitle(), QStringLiteral("プレビュー — Quelix"));
    QTest::keyClick(formPreview, Qt::Key_Escape);
    QVERIFY(!formPreview->isVisible());
}

void SpringWindowTest::itsPreviewFollowsTheSpringAndShowsTheWire()
{
    typeWorkedExample();
    // The spring window at the screen's top right: with no room for the preview at its
    // side, the preview opens below it (not beside the form), inside the screen.
    const QRect screen = spring_->screen()->availableGeometry();
    spring_->move(screen.right() + 1 - spring_->frameGeometry().width(), screen.top());
    QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
    PreviewWindow* preview = spring_->preview();
    QVERIFY(preview != nullptr);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->parent(), spring_);
    QCOMPARE(window_->preview(), nullptr); // the form's preview is another window
    const QRect beside = preview->frameGeometry();
    const QRect springFrame = spring_->frameGeometry();
    QVERIFY(screen.contains(beside));
    QVERIFY2(beside.top() > springFrame.center().y() && beside.left() >= springFrame.left(),
        qPrintable(QStringLiteral("screen %1×%2; spring window %3,%4 %5×%6; preview %7,%8 %9×%10")
                       .arg(screen.width())
                       .arg(screen.height())
                       .arg(springFrame.x())
                       .arg(springFrame.y())
                       .arg(springFrame.width())
                       .arg(springFrame.height())
                       .arg(beside.x())
                       .arg(beside.y())
                       .arg(beside.width())
                       .arg(beside.height())));
    const auto settle = [preview] { return QTest::qWaitFor([preview] { return preview->isUpToDate(); }, 10000); };
    QVERIFY(settle());
    const auto figure = [preview](const char* name) { return preview->findChild<QLabel*>(name)->text(); };
    QCOMPARE(figure("VertexCount"), QStringLiteral("721")); // 10 turns
    // A spring's figures, not the polyline's: ground ends, whose polyline is L0 high.
    QCOMPARE(figure("FreeLength"), QStringLiteral("52"));
    QVERIFY(preview->findChild<QLabel*>("TotalHeight") == nullptr);

    // The front view: the wire's outline around the centre line, wider by the wire.
    const QImage front = preview->findChild<QWidget*>("FrontView")->grab().toImage();
    const Painted wire = paintedIn(front, true);
    const Painted centreLine = paintedIn(front, false);
    QVERIFY(centreLine.count > 0);
    QVERIFY2(wire.count > centreLine.count / 2, qPrintable(QString::number(wire.count)));
    // Ground ends: both run from the seat to L0; the wire stands out on either side.
    QVERIFY(wire.box.left() < centreLine.box.left() && wire.box.right() > centreLine.box.right());
    QVERIFY(std::abs(wire.box.top() - centreLine.box.top()) <= 2);
    QVERIFY(std::abs(wire.box.bottom() - centreLine.box.bottom()) <= 2);
    // D 20 against D + d 22: a tenth wider, give or take the pens.
    const double ratio = double(wire.box.width()) / centreLine.box.width();
    QVERIFY2(ratio > 1.06 && ratio < 1.14, qPrintable(QString::number(ratio)));

    // It follows the spring window's fields.
    type(SpringControlRole::ActiveCoilsEdit, "4");
    QTRY_COMPARE_WITH_TIMEOUT(figure("VertexCount"), QStringLiteral("433"), 10000); // 6 turns
    QVERIFY(settle());
    QCOMPARE(figure("FreeLength"), QStringLiteral("28"));
    QVERIFY(shown_.isEmpty());
}

void SpringWindowTest::itShowsWhereConvertWritesAsTheFormChanges()
{
    auto* destination = control<QLabel>(SpringControlRole::DestinationValue);
    auto* fileName = test::formControl<QLineEdit>(window_.get(), form::ControlRole::FileNameEdit);
    const std::string folder = QDir::currentPath().toStdString();
    const auto composed
        = [](const std::string& in, const char* name) { return QString::fromStdString(outputPath(in, name)); };
    // No name yet: what Convert would say.
    QCOMPARE(destination->text(), QStringLiteral("ファイル名を入力してください。"));
    QTest::keyClicks(fileName, QStringLiteral("up1"));
    QCOMPARE(destination->text(), composed(folder, "up1"));
    QVERIFY(destination->text().endsWith(QStringLiteral("/up1.dxf")));
    // A name cut at its first ".": "..\\up1" writes ".dxf", and the window says so first.
    fileName->setText(QStringLiteral("..\\up1"));
    QCOMPARE(destination->text(), composed(folder, "..\\up1"));
    QVERIFY(destination->text().endsWith(QStringLiteral("/.dxf")));

    // Another folder in the form: the destination follows.
    std::filesystem::create_directory(dir_->path() / "coils");
    test::formControl<DirectoryList>(window_.get(), form::ControlRole::DirectoryList)
        ->setPath(QDir::currentPath() + "/coils");
    fileName->setText(QStringLiteral("up1"));
    QCOMPARE(destination->text(), composed((dir_->path() / "coils").string(), "up1"));

    // Convert writes there.
    typeWorkedExample();
    QTest::mouseClick(control(SpringControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QCOMPARE(QString::fromStdString(spring_->lastRun().outputPath), destination->text());
}

void SpringWindowTest::aDoubleClickSelectsTheWholeFigure()
{
    typeWorkedExample();
    auto* rate = control<QLabel>(SpringControlRole::SpringRateValue);
    QCOMPARE(rate->text(), QStringLiteral("2.453125"));
    QTest::mouseDClick(rate, Qt::LeftButton, Qt::NoModifier,
        QPoint(rate->fontMetrics().horizontalAdvance("2.45"), rate->height() / 2));
    QCOMPARE(rate->selectedText(), QStringLiteral("2.453125"));
    // A figure with an exponent, as a tiny rate shows it: selected whole too.
    type(SpringControlRole::WireEdit, "0.01");
    type(SpringControlRole::DiameterEdit, "100");
    QVERIFY2(rate->text().contains(QLatin1Char('e')), qPrintable(rate->text()));
    QTest::mouseDClick(rate, Qt::LeftButton, Qt::NoModifier,
        QPoint(rate->fontMetrics().horizontalAdvance("1.2e"), rate->height() / 2));
    QCOMPARE(rate->selectedText(), rate->text());

    // The preview's figures alike.
    typeWorkedExample();
    QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
    PreviewWindow* preview = spring_->preview();
    QVERIFY(QTest::qWaitFor([preview] { return preview->isUpToDate(); }, 10000));
    auto* wireLength = preview->findChild<QLabel*>("WireLength");
    QVERIFY(wireLength != nullptr);
    QTest::mouseDClick(wireLength, Qt::LeftButton, Qt::NoModifier,
        QPoint(wireLength->fontMetrics().horizontalAdvance("630.6"), wireLength->height() / 2));
    QCOMPARE(wireLength->selectedText(), QStringLiteral("630.6791075"));
}

void SpringWindowTest::copyPutsEveryFigureOnTheClipboard()
{
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Refused: nothing to copy, and the button says so.
    QVERIFY(!control(SpringControlRole::CopyButton)->isEnabled());
    typeWorkedExample();
    QVERIFY(control(SpringControlRole::CopyButton)->isEnabled());
    QTest::mouseClick(control(SpringControlRole::CopyButton), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // key=value lines, as quelix-convert --figures prints them, the figures shown among them.
    QCOMPARE(copied, QString::fromStdString(form::figuresToCopy(spring_->currentRequest())));
    QVERIFY(copied.startsWith(QStringLiteral("total_coils=10\nactive_coils=8\nfree_length=52\n")));
    QVERIFY(copied.contains(QStringLiteral("\nspring_rate=2.453125\n")));
    QVERIFY(copied.endsWith(QStringLiteral("mean_diameter=20\nactive_pitch=6\nshear_modulus=78500\ndensity=7.85\n")));
    QVERIFY(shown_.isEmpty());

    // The preview's figures, by コピー in their context menu: the same lines.
    QApplication::clipboard()->clear();
    QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
    auto* copy = spring_->preview()->findChild<QAction*>("CopyFigures");
    QVERIFY(copy != nullptr);
    QCOMPARE(copy->text(), QStringLiteral("コピー"));
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void SpringWindowTest::itsPreviewShowsTheSpringsFiguresAndThePolylinesWhereTheyDiffer()
{
    // Closed unground ends: L0 54 and the wire's length, p 6, then the polyline's own
    // height 53 (d/2 to L0 − d/2), last pitch about d and length under names that say so.
    typeWorkedExample();
    choose(SpringControlRole::EndTypeChoice, 0);
    // By the free length and the outer diameter: the solved p and D show.
    choose(SpringControlRole::LengthKindChoice, 1);
    choose(SpringControlRole::DiameterKindChoice, 1);
    QCOMPARE(control<QLineEdit>(SpringControlRole::LengthEdit)->text(), QStringLiteral("54"));
    QTest::mouseClick(control(SpringControlRole::PreviewButton), Qt::LeftButton);
    PreviewWindow* preview = spring_->preview();
    QVERIFY(QTest::qWaitFor([preview] { return preview->isUpToDate(); }, 10000));
    const auto figure = [preview](const char* name) {
        const QLabel* label = preview->findChild<QLabel*>(name);
        return label != nullptr && label->isVisible() ? label->text() : QStringLiteral("(none)");
    };
    QCOMPARE(figure("FreeLength"), QStringLiteral("54"));
    QCOMPARE(figure("ActivePitch"), QStringLiteral("6"));
    QCOMPARE(figure("MeanDiameter"), QStringLiteral("20"));
    QCOMPARE(figure("ShearModulus"), QStringLiteral("78500"));
    QCOMPARE(figure("Density"), QStringLiteral("7.85"));
    QCOMPARE(figure("PolylineHeight"), QStringLiteral("53"));
    QVERIFY2(figure("PolylineFinalPitch").startsWith(QStringLiteral("2.00")), qPrintable(figure("PolylineFinalPitch")));
    QCOMPARE(figure("PolylineFinalDiameter"), QStringLiteral("(none)")); // D, as above
    QCOMPARE(figure("WireLength"), control<QLabel>(SpringControlRole::WireLengthValue)->text());
    QVERIFY(figure("PolylineLength") != figure("WireLength"));
    // Each polyline figure's caption says it is the polyline's.
    auto* form = preview->findChild<QLabel*>("PolylineHeight")->parentWidget();
    int polylineCaptions = 0;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().startsWith(QStringLiteral("折れ線")))
            ++polylineCaptions;
    }
    QCOMPARE(polylineCaptions, 4); // the vertex count, height, last pitch and length
}

} // namespace quelix

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelix"));
    quelix::SpringWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "spring_window_test.moc"
