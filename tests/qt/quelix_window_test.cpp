#include "qt/quelix_window.h"

#include "cli/convert_command.h"
#include "qt/directory_list.h"
#include "qt/drive_list.h"
#include "qt/message_box.h"
#include "tests/qt/form_fixture.h"
#include "tests/support/fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <sstream>

namespace quelix {

using form::ControlRole;

class QuelixWindowTest : public QObject, protected test::FormFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAsTheFormWasDrawn();
    void tabOrderFollowsTheForm();
    void convertWritesWhatTheCommandLineWrites();
    void enterInAFieldPressesConvert();
    void refusalsAreShownInOrder_data();
    void refusalsAreShownInOrder();
    void choosingADriveMovesTheDirectoryList();
    void openingASubdirectoryChangesWhereTheNextRunWrites();
    void theFolderListMarksTheOpenFolder();
    void aFolderMadeMeanwhileShowsWhenTheWindowIsActiveAgain();
    void readingTheListAgainKeepsTheHighlightedRowAndScrolling();
    void aFolderWhoseNameIsNotUtf8TakesTheDrawing();
    void typingTheFirstLettersOfAFolderMovesToIt();
    void menusOpenWithTheirAccessKeys();
    void choosingADriveFindsTheFolderLastOpenThere();
    void exitClosesTheWindow();
    void aRealMessageBoxIsDismissedWithAKey();

private:
    // The directory list's rows as shown: text, whether the icon is the open-folder one,
    // whether the row is marked (bold) as the open folder.
    struct Row {
        QString text;
        bool openIcon;
        bool marked;
        bool openFolder; // as the row's data says
        QByteArray path;
    };
    QList<Row> rows()
    {
        auto* list = control<DirectoryList>(ControlRole::DirectoryList);
        const QImage openIcon = list->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16).toImage();
        QList<Row> shown;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            shown.append({item->text(), item->icon().pixmap(16).toImage() == openIcon, item->font().bold(),
                item->data(DirectoryList::kOpenFolderRole).toBool(),
                item->data(DirectoryList::kPathRole).toByteArray()});
        }
        return shown;
    }
    void chooseDrive(int index)
    {
        auto* drives = control<DriveList>(ControlRole::DriveList);
        drives->showPopup();
        QTest::keyClick(drives->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(drives->view(), Qt::Key_Down);
        QTest::keyClick(drives->view(), Qt::Key_Return);
    }
    void openRow(const QString& name)
    {
        auto* list = control<DirectoryList>(ControlRole::DirectoryList);
        const auto items = list->findItems(name, Qt::MatchEndsWith);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items.front());
        QTest::keyClick(list, Qt::Key_Return);
    }
};

void QuelixWindowTest::init()
{
    startForm();
}

void QuelixWindowTest::cleanup()
{
    stopForm();
}

void QuelixWindowTest::startsAsTheFormWasDrawn()
{
    QCOMPARE(window_->objectName(), QStringLiteral("Quelix"));
    const QWidget* form = window_->findChild<QWidget*>("QuelixForm");
    QCOMPARE(form->size(), QSize(409, 401)); // the form's twips over 15: its layout at 96 dpi
    const auto twipsAsPixels = [](int twips) { return twips / 15; };
    for (const form::FormControl& formControl : form::kFormControls) {
        const QString name
            = QString::fromLatin1(formControl.objectName.data(), qsizetype(formControl.objectName.size()));
        const QString text = QString::fromUtf8(formControl.text.data(), qsizetype(formControl.text.size()));
        QWidget* widget = control(formControl.role);
        QCOMPARE(widget->pos(), QPoint(twipsAsPixels(formControl.left), twipsAsPixels(formControl.top)));
        const QSize drawn(twipsAsPixels(formControl.width), twipsAsPixels(formControl.height));
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QVERIFY2(edit->text() == text, qPrintable(name));
            QCOMPARE(widget->size(), drawn);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QVERIFY2(button->text() == text, qPrintable(name));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QVERIFY2(label->text() == text, qPrintable(name));
            QVERIFY(widget->width() >= drawn.width()); // captions may grow to their text
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            QCOMPARE(frame->title(), text);
        }
    }
    QCOMPARE(control<QLineEdit>(ControlRole::TurnsEdit)->text(), QStringLiteral("1"));
    QCOMPARE(control<QPushButton>(ControlRole::ConvertButton)->text(), QStringLiteral("変\u3000換"));
    QVERIFY(control<QRadioButton>(ControlRole::RightHandedOption)->isChecked());
    QVERIFY(!control<QRadioButton>(ControlRole::LeftHandedOption)->isChecked());
    QCOMPARE(QApplication::focusWidget(), control(ControlRole::ConvertButton));
    // The style draws Convert's focus ring from the start, as it does once Tab is pressed.
    QStyleOptionButton focusRing;
    focusRing.initFrom(control(ControlRole::ConvertButton));
    QVERIFY(focusRing.state.testFlag(QStyle::State_HasFocus));
    QVERIFY(focusRing.state.testFlag(QStyle::State_KeyboardFocusChange));
    // Each caption shows its text whole and stands clear of the box it names; the boxes of
    // the five fields stand in one line.
    for (const form::FormControl& formControl : form::kFormControls) {
        if (formControl.kind != form::ControlKind::Label)
            continue;
        auto* label = control<QLabel>(formControl.role);
        QVERIFY2(label->width() >= label->sizeHint().width(), formControl.objectName.data());
        const form::FormControl& box = form::kFormControls[std::size_t(formControl.role) + 1];
        if (box.kind == form::ControlKind::Edit && box.left > formControl.left)
            QVERIFY2(label->geometry().right() + 1 + twipsAsPixels(form::kCaptionGapTwips) <= control(box.role)->x(),
                formControl.objectName.data());
    }
    for (const ControlRole role : form::kFieldRoles)
        QCOMPARE(control(role)->x(), control(ControlRole::DiameterEdit)->x());
    QCOMPARE(control<DirectoryList>(ControlRole::DirectoryList)->path(), QDir::currentPath());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quelix — ") + QDir::currentPath());

    QCOMPARE(control(ControlRole::DiameterEdit)->geometry(), QRect(280, 40, 113, 25));
    QCOMPARE(control(ControlRole::DirectoryList)->geometry(), QRect(16, 32, 185, 244));
    QCOMPARE(control(ControlRole::ConvertButton)->geometry(), QRect(96, 352, 81, 33));
    QCOMPARE(control(ControlRole::LeftHandedOption)->pos(), QPoint(32, 48));
}

void QuelixWindowTest::tabOrderFollowsTheForm()
{
    const ControlRole order[]
        = {ControlRole::ExitButton, ControlRole::DriveList, ControlRole::DiameterEdit, ControlRole::FileNameEdit,
            ControlRole::DirectoryList, ControlRole::PitchEdit, ControlRole::TurnsEdit, ControlRole::RightHandedOption,
            ControlRole::DiameterIncrementEdit, ControlRole::PitchIncrementEdit, ControlRole::ConvertButton};
    for (const ControlRole role : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control(role));
    }
}

void QuelixWindowTest::enterInAFieldPressesConvert()
{
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "helix");
    for (const ControlRole role : {ControlRole::TurnsEdit, ControlRole::FileNameEdit}) {
        shown_.clear();
        control(role)->setFocus();
        QTest::keyClick(control(role), Qt::Key_Return);
        QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
        QVERIFY(std::filesystem::exists(dir_->path() / "helix.dxf"));
        std::filesystem::remove(dir_->path() / "helix.dxf");
    }
    // A refusal, as Convert would show it.
    shown_.clear();
    type(ControlRole::PitchEdit, "0");
    QTest::keyClick(control(ControlRole::PitchEdit), Qt::Key_Enter);
    QCOMPARE(shown_, QStringList{QStringLiteral("ピッチを入力してください。")});
    QVERIFY(!std::filesystem::exists(dir_->path() / "helix.dxf"));
    // Enter in the folder list opens the folder, and converts nothing.
    shown_.clear();
    QTest::keyClick(control(ControlRole::DirectoryList), Qt::Key_Return);
    QVERIFY(shown_.isEmpty());
}

void QuelixWindowTest::convertWritesWhatTheCommandLineWrites()
{
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::TurnsEdit, "2.5");
    type(ControlRole::DiameterIncrementEdit, "0.5");
    type(ControlRole::PitchIncrementEdit, "-0.1");
    QTest::mouseClick(control(ControlRole::LeftHandedOption), Qt::LeftButton);
    type(ControlRole::FileNameEdit, "helix.txt");
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton);

    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(window_->lastRun().written);
    QCOMPARE(QString::fromStdString(window_->lastRun().outputPath), QDir::currentPath() + "/helix.dxf");

    const char* argv[] = {"quelix-convert", "--diameter", "10", "--pitch", "2", "--turns", "2.5",
        "--diameter-increment", "0.5", "--pitch-increment", "-0.1", "--left", "--name", "cli"};
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(runConvertCommand(static_cast<int>(std::size(argv)), argv, out, err), 0);
    QCOMPARE(test::readFile(dir_->path() / "helix.dxf"), test::readFile(dir_->path() / "cli.dxf"));
}

void QuelixWindowTest::refusalsAreShownInOrder_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no name, no diameter")
        << ""
        << "2"
        << "" << true << QStringList{"ファイル名を入力してください。", "直径を入力してください。"};
    QTest::newRow("no name") << "10"
                             << "2"
                             << "" << true << QStringList{"ファイル名を入力してください。"};
    QTest::newRow("no name, no template")
        << "10"
        << "2"
        << "" << false << QStringList{"ファイル名を入力してください。", "PreData.txtファイルが存在しません"};
    QTest::newRow("no pitch") << "10"
                              << ""
                              << "helix" << true << QStringList{"ピッチを入力してください。"};
    QTest::newRow("diameter beyond a double") << "1e999"
                                              << "2"
                                              << "helix" << true << QStringList{"直径の値が大きすぎます。"};
}

void QuelixWindowTest::refusalsAreShownInOrder()
{
    QFETCH(QString, diameter);
    QFETCH(QString, pitch);
    QFETCH(QString, name);
    QFETCH(bool, withTemplate);
    QFETCH(QStringList, messages);
    if (!withTemplate)
        std::filesystem::remove(dir_->path() / "PreData.txt");

    type(ControlRole::DiameterEdit, diameter);
    type(ControlRole::PitchEdit, pitch);
    type(ControlRole::FileNameEdit, name);
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton);

    QCOMPARE(shown_, messages);
    QVERIFY(!std::filesystem::exists(dir_->path() / "helix.dxf"));
}

void QuelixWindowTest::choosingADriveMovesTheDirectoryList()
{
    const test::TempDir otherDrive;
    auto* drives = control<DriveList>(ControlRole::DriveList);
    drives->setDrives({QDir::rootPath(), QString::fromStdString(otherDrive.path().string())});
    drives->setCurrentIndex(0);

    drives->showPopup();
    QTest::keyClick(drives->view(), Qt::Key_Down);
    QTest::keyClick(drives->view(), Qt::Key_Return);

    QCOMPARE(
        control<DirectoryList>(ControlRole::DirectoryList)->path(), QString::fromStdString(otherDrive.path().string()));
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "helix");
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(std::filesystem::exists(otherDrive.path() / "helix.dxf"));
}

void QuelixWindowTest::openingASubdirectoryChangesWhereTheNextRunWrites()
{
    std::filesystem::create_directory(dir_->path() / "coils");
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    list->setPath(list->path()); // same path: no change, no refresh needed
    list->setPath(QDir::rootPath());
    list->setPath(QDir::currentPath());

    const auto items = list->findItems(QStringLiteral("coils"), Qt::MatchEndsWith);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.front());
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->path(), QDir::currentPath() + "/coils");

    // The rows above the open directory lead back up.
    QCOMPARE(list->item(0)->text(), QStringLiteral("/"));

    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "helix");
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(std::filesystem::exists(dir_->path() / "coils" / "helix.dxf"));
}

void QuelixWindowTest::theFolderListMarksTheOpenFolder()
{
    std::filesystem::create_directory(dir_->path() / "coils");
    control<DirectoryList>(ControlRole::DirectoryList)->reread();
    const QList<Row> shown = rows();
    const QStringList chain = QDir::currentPath().split('/', Qt::SkipEmptyParts);
    const int openRow = int(chain.size());
    QCOMPARE(shown.size(), chain.size() + 2); // "/", the chain, "coils"
    QCOMPARE(shown.front().text, QStringLiteral("/"));
    for (qsizetype row = 0; row < shown.size(); ++row) {
        const bool inChain = row <= chain.size();
        QCOMPARE(shown[row].openIcon, inChain);
        QCOMPARE(shown[row].marked, row == chain.size()); // the open folder alone
        QCOMPARE(shown[row].openFolder, row == chain.size());
        const qsizetype indent = row * qsizetype(form::kIndentPerLevel);
        if (row > 0)
            QCOMPARE(shown[row].text, QString(indent, ' ') + (inChain ? chain[row - 1] : QStringLiteral("coils")));
    }
    // Highlighting another row marks nothing else.
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    QCOMPARE(list->currentRow(), openRow);
    list->setCurrentRow(openRow + 1);
    QVERIFY(rows()[openRow].marked);
    QVERIFY(!rows()[openRow + 1].marked);
    QCOMPARE(list->path(), QDir::currentPath());
}

void QuelixWindowTest::aFolderMadeMeanwhileShowsWhenTheWindowIsActiveAgain()
{
    std::filesystem::create_directories(dir_->path() / "coils" / "gone");
    control<DirectoryList>(ControlRole::DirectoryList)->reread();
    openRow(QStringLiteral("coils"));
    openRow(QStringLiteral("gone"));
    std::filesystem::remove(dir_->path() / "coils" / "gone");
    std::filesystem::create_directory(dir_->path() / "coils" / "new");

    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(window_.get(), &activated);
    // The open folder is gone: the folder above it opens, with the new folder in it.
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    QCOMPARE(list->path(), QDir::currentPath() + "/coils");
    QCOMPARE(list->findItems(QStringLiteral("new"), Qt::MatchEndsWith).size(), 1);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quelix — ") + QDir::currentPath() + "/coils");
}

void QuelixWindowTest::readingTheListAgainKeepsTheHighlightedRowAndScrolling()
{
    // More subfolders than the list shows at once.
    for (int n = 10; n < 50; ++n)
        std::filesystem::create_directory(dir_->path() / ("f" + std::to_string(n)));
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    list->reread();
    const int openFolderRow = list->currentRow();
    const int highlighted = list->row(list->findItems(QStringLiteral("f30"), Qt::MatchEndsWith).front());
    list->setCurrentRow(highlighted);
    list->scrollToItem(list->item(highlighted - 3), QAbstractItemView::PositionAtTop);
    const int topRow = list->indexAt(QPoint(0, 0)).row();
    QVERIFY(topRow > openFolderRow);

    // A folder made meanwhile, above the highlighted one: the user comes back to the window.
    std::filesystem::create_directory(dir_->path() / "f00");
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(window_.get(), &activated);
    QCOMPARE(list->findItems(QStringLiteral("f00"), Qt::MatchEndsWith).size(), 1);
    QCOMPARE(list->currentItem()->text().trimmed(), QStringLiteral("f30"));
    QCOMPARE(list->indexAt(QPoint(0, 0)).row(), topRow);

    // Another folder opened: its own row is highlighted, whatever was before.
    openRow(QStringLiteral("f30"));
    QVERIFY(list->currentItem()->data(DirectoryList::kOpenFolderRole).toBool());
    QCOMPARE(list->currentItem()->text().trimmed(), QStringLiteral("f30"));
}

void QuelixWindowTest::typingTheFirstLettersOfAFolderMovesToIt()
{
    for (const char* name : {"alpha", "beta", "bravo", "Brackets"})
        std::filesystem::create_directory(dir_->path() / name);
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    list->reread();
    list->setFocus();
    const int openFolderRow = list->currentRow();
    const auto highlighted = [list] { return list->currentItem()->text().trimmed(); };

    // A blank matches no name (the rows' indent is not part of one): the highlight stays.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->currentRow(), openFolderRow);
    // After a pause, a new word: the letters typed in quick succession spell it.
    QTest::qWait(int(form::kTypeAheadPauseMilliseconds) + 100);
    QTest::keyClicks(list, QStringLiteral("bra"));
    QCOMPARE(highlighted(), QStringLiteral("Brackets"));
    QTest::keyClick(list, Qt::Key_V);
    QCOMPARE(highlighted(), QStringLiteral("bravo"));
    // After a pause, a new word, looked for from the row after the highlighted one.
    QTest::qWait(int(form::kTypeAheadPauseMilliseconds) + 100);
    QTest::keyClick(list, Qt::Key_A);
    QCOMPARE(highlighted(), QStringLiteral("alpha"));
    // Enter opens the folder found.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->path(), QDir::currentPath() + "/alpha");
}

void QuelixWindowTest::menusOpenWithTheirAccessKeys()
{
    auto* bar = window_->findChild<QMenuBar*>();
    QVERIFY(bar != nullptr);
    const std::pair<Qt::Key, std::string_view> menus[]
        = {{Qt::Key_V, form::caption::kViewMenu}, {Qt::Key_S, form::caption::kSpringMenu}};
    for (const auto& [key, caption] : menus) {
        QMenu* menu = nullptr;
        for (QAction* action : bar->actions()) {
            if (action->text() == QString::fromUtf8(caption.data(), qsizetype(caption.size())))
                menu = action->menu();
        }
        if (menu == nullptr)
            QFAIL("no such menu in the menu bar");
        QVERIFY(!menu->isVisible());
        QTest::keyClick(window_.get(), key, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }
}

void QuelixWindowTest::aFolderWhoseNameIsNotUtf8TakesTheDrawing()
{
    // 図面 in Shift-JIS, as an old zip leaves it, and beside it the folder that its
    // name would become if it were read as UTF-8 and written back.
    const std::string shiftJis = "\x90\x7d\x96\xca";
    const std::filesystem::path folder = dir_->path() / shiftJis;
    std::filesystem::create_directory(folder);
    const QString shownName = QFile::decodeName(QByteArray::fromStdString(shiftJis));
    const std::filesystem::path lookalike = dir_->path() / QFile::encodeName(shownName).toStdString();
    QVERIFY(lookalike != folder);
    std::filesystem::create_directory(lookalike);
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);
    list->reread();

    QListWidgetItem* row = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(DirectoryList::kPathRole).toByteArray().toStdString() == folder.native())
            row = list->item(i);
    }
    QVERIFY(row != nullptr);
    list->setCurrentItem(row);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->folder(), folder.native());

    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "helix");
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(std::filesystem::exists(folder / "helix.dxf"));
    QVERIFY(!std::filesystem::exists(lookalike / "helix.dxf"));
}

void QuelixWindowTest::choosingADriveFindsTheFolderLastOpenThere()
{
    const test::TempDir driveA;
    const test::TempDir driveB;
    std::filesystem::create_directory(driveB.path() / "coils");
    const QString rootA = QString::fromStdString(driveA.path().string());
    const QString rootB = QString::fromStdString(driveB.path().string());
    control<DriveList>(ControlRole::DriveList)->setDrives({rootA, rootB});
    auto* list = control<DirectoryList>(ControlRole::DirectoryList);

    chooseDrive(1); // the first time: the drive's root
    QCOMPARE(list->path(), rootB);
    openRow(QStringLiteral("coils"));
    chooseDrive(0);
    QCOMPARE(list->path(), rootA);
    chooseDrive(1); // back: the folder last open there
    QCOMPARE(list->path(), rootB + "/coils");
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quelix — ") + rootB + "/coils");
}

void QuelixWindowTest::exitClosesTheWindow()
{
    QTest::mouseClick(control(ControlRole::ExitButton), Qt::LeftButton);
    QVERIFY(!window_->isVisible());
    QVERIFY(shown_.isEmpty());
}

void QuelixWindowTest::aRealMessageBoxIsDismissedWithAKey()
{
    modalGuard_->stop();
    MessageBox::setInterceptor(nullptr);

    // Answers each box as a user would, with Enter, noting what it showed.
    QStringList seen;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        seen.append(QStringList{
            box->windowTitle(), box->text(), QString::number(box->buttons().size()), QString::number(box->icon())}
                        .join('|'));
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start();
    QTest::mouseClick(control(ControlRole::ConvertButton), Qt::LeftButton); // no name and no diameter: two boxes
    answer.stop();

    QCOMPARE(seen,
        (QStringList{QStringLiteral("Quelix|ファイル名を入力してください。|1|0"),
            QStringLiteral("Quelix|直径を入力してください。|1|0")}));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

} // namespace quelix

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelix"));
    quelix::QuelixWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "quelix_window_test.moc"
