#include "ui/quelix_window.h"

#include "cli/convert_command.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_guard.h"
#include "ui/directory_list.h"
#include "ui/drive_list.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <sstream>

namespace quelix {

class QuelixWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAsTheFormWasDrawn();
    void tabOrderFollowsTheForm();
    void convertWritesWhatTheCommandLineWrites();
    void refusalsAreShownInOrder_data();
    void refusalsAreShownInOrder();
    void choosingADriveMovesTheDirectoryList();
    void openingASubdirectoryChangesWhereTheNextRunWrites();
    void exitClosesTheWindow();
    void aRealMessageBoxIsDismissedWithAKey();

private:
    QLineEdit* field(const char* name) { return window_->findChild<QLineEdit*>(name); }
    template <typename Widget = QWidget> Widget* control(const char* name)
    {
        auto* widget = window_->findChild<Widget*>(name);
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = control<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::ScopedWorkingDirectory> cwd_;
    std::unique_ptr<QuelixWindow> window_;
    QStringList shown_;
    std::unique_ptr<test::ModalGuard> modalGuard_;
};

void QuelixWindowTest::init()
{
    dir_ = std::make_unique<test::TempDir>();
    test::writeFile(dir_->path() / "PreData.txt", test::shippedTemplate());
    cwd_ = std::make_unique<test::ScopedWorkingDirectory>(dir_->path());

    shown_.clear();
    MessageBox::setInterceptor([this](const QString& title, const QString& text) {
        QCOMPARE(title, QStringLiteral("Quelix"));
        shown_.append(text);
    });
    modalGuard_ = std::make_unique<test::ModalGuard>();

    window_ = std::make_unique<QuelixWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void QuelixWindowTest::cleanup()
{
    modalGuard_.reset();
    MessageBox::setInterceptor(nullptr);
    window_.reset();
    cwd_.reset();
    dir_.reset();
}

void QuelixWindowTest::startsAsTheFormWasDrawn()
{
    QCOMPARE(window_->objectName(), QStringLiteral("Quelix"));
    QCOMPARE(control<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(control<QLineEdit>("Text2")->text(), QString());
    QCOMPARE(control<QLineEdit>("Text3")->text(), QStringLiteral("1"));
    QCOMPARE(control<QLineEdit>("Text4")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("Text5")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("Text10")->text(), QString());
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!control<QRadioButton>("Option2")->isChecked());
    QCOMPARE(control<QPushButton>("Command1")->text(), QStringLiteral("変\u3000換"));
    QCOMPARE(control<QPushButton>("Command2")->text(), QStringLiteral("終\u3000了"));
    QCOMPARE(control<QGroupBox>("Frame1")->title(), QStringLiteral("巻方向"));
    QCOMPARE(control<QLabel>("Label6")->text(), QStringLiteral("ピッチ増分"));
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
    QCOMPARE(control<DirectoryList>("Dir1")->path(), QDir::currentPath());

    // Twips over 15: the form's layout at 96 dpi.
    QCOMPARE(control("Text1")->geometry(), QRect(280, 40, 113, 25));
    QCOMPARE(control("Dir1")->geometry(), QRect(16, 32, 185, 244));
    QCOMPARE(control("Command1")->geometry(), QRect(96, 352, 81, 33));
    QCOMPARE(control("Option2")->pos(), QPoint(32, 48));
}

void QuelixWindowTest::tabOrderFollowsTheForm()
{
    const char* order[]
        = {"Command2", "Drive1", "Text1", "Text10", "Dir1", "Text2", "Text3", "Option1", "Text4", "Text5", "Command1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
}

void QuelixWindowTest::convertWritesWhatTheCommandLineWrites()
{
    type("Text1", "10");
    type("Text2", "2");
    type("Text3", "2.5");
    type("Text4", "0.5");
    type("Text5", "-0.1");
    QTest::mouseClick(control("Option2"), Qt::LeftButton);
    type("Text10", "helix.txt");
    QTest::mouseClick(control("Command1"), Qt::LeftButton);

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

    type("Text1", diameter);
    type("Text2", pitch);
    type("Text10", name);
    QTest::mouseClick(control("Command1"), Qt::LeftButton);

    QCOMPARE(shown_, messages);
    QVERIFY(!std::filesystem::exists(dir_->path() / "helix.dxf"));
}

void QuelixWindowTest::choosingADriveMovesTheDirectoryList()
{
    const test::TempDir otherDrive;
    auto* drives = control<DriveList>("Drive1");
    drives->setDrives({QDir::rootPath(), QString::fromStdString(otherDrive.path().string())});
    drives->setCurrentIndex(0);

    drives->showPopup();
    QTest::keyClick(drives->view(), Qt::Key_Down);
    QTest::keyClick(drives->view(), Qt::Key_Return);

    QCOMPARE(control<DirectoryList>("Dir1")->path(), QString::fromStdString(otherDrive.path().string()));
    type("Text1", "10");
    type("Text2", "2");
    type("Text10", "helix");
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(std::filesystem::exists(otherDrive.path() / "helix.dxf"));
}

void QuelixWindowTest::openingASubdirectoryChangesWhereTheNextRunWrites()
{
    std::filesystem::create_directory(dir_->path() / "coils");
    auto* list = control<DirectoryList>("Dir1");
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

    type("Text1", "10");
    type("Text2", "2");
    type("Text10", "helix");
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QCOMPARE(shown_, QStringList{QStringLiteral("変換しました")});
    QVERIFY(std::filesystem::exists(dir_->path() / "coils" / "helix.dxf"));
}

void QuelixWindowTest::exitClosesTheWindow()
{
    QTest::mouseClick(control("Command2"), Qt::LeftButton);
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
    QTest::mouseClick(control("Command1"), Qt::LeftButton); // no name and no diameter: two boxes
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
