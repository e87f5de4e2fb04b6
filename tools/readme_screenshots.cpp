// Takes the README's pictures of the window, of its preview and of the spring window (its shape, and
// designed from its loads with the load–height diagram), under the offscreen
// platform, in the current folder. Not a test and not installed: run it by hand in a
// folder with neutral names, so that the directory list shows nothing of the machine:
//
//   mkdir -p /home/user/Quelix/springs && cp data/PreData.txt /home/user/Quelix/
//   cd /home/user/Quelix && HOME=/home/user /path/to/build/default/tools/readme_screenshots /path/to/docs
#include "qt/preview_window.h"
#include "qt/quelix_window.h"
#include "qt/spring_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <iostream>

namespace {

void type(quelix::QuelixWindow& window, quelix::form::ControlRole role, const QString& text)
{
    auto* edit = static_cast<QLineEdit*>(window.control(role));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void type(quelix::SpringWindow& window, quelix::form::SpringControlRole role, const QString& text)
{
    auto* edit = static_cast<QLineEdit*>(window.control(role));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

bool save(QWidget* widget, const QString& path)
{
    if (widget->grab().save(path))
        return true;
    std::cerr << "readme_screenshots: cannot write " << qPrintable(path) << "\n";
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quelix"));
    if (argc != 2) {
        std::cerr << "usage: readme_screenshots DOCS_FOLDER\n";
        return 2;
    }
    const QDir docs(QString::fromLocal8Bit(argv[1]));
    // As the program itself sets it.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    QApplication::setFont(font);

    quelix::QuelixWindow window;
    window.show();
    type(window, quelix::form::ControlRole::DiameterEdit, QStringLiteral("20"));
    type(window, quelix::form::ControlRole::PitchEdit, QStringLiteral("4"));
    type(window, quelix::form::ControlRole::TurnsEdit, QStringLiteral("6.5"));
    type(window, quelix::form::ControlRole::DiameterIncrementEdit, QStringLiteral("2"));
    type(window, quelix::form::ControlRole::PitchIncrementEdit, QStringLiteral("0.3"));
    type(window, quelix::form::ControlRole::FileNameEdit, QStringLiteral("spring_D20"));
    window.findChild<QMenuBar*>()->actions().front()->menu()->actions().front()->trigger();

    quelix::PreviewWindow* preview = window.preview();
    preview->resize(720, 620);
    QApplication::processEvents();
    if (!QTest::qWaitFor([preview] { return preview->isUpToDate(); }, 10000)) {
        std::cerr << "readme_screenshots: the preview did not settle\n";
        return 1;
    }
    const bool saved = save(&window, docs.filePath(QStringLiteral("quelix-window.png")))
        && save(preview, docs.filePath(QStringLiteral("quelix-preview.png")));
    preview->hide();

    // The spring window with the README's worked example.
    window.findChild<QMenuBar*>()->actions().at(1)->menu()->actions().front()->trigger();
    quelix::SpringWindow* spring = window.springWindow();
    using Role = quelix::form::SpringControlRole;
    type(*spring, Role::WireEdit, QStringLiteral("2"));
    type(*spring, Role::DiameterEdit, QStringLiteral("20"));
    type(*spring, Role::ActiveCoilsEdit, QStringLiteral("8"));
    type(*spring, Role::LengthEdit, QStringLiteral("6"));
    QApplication::processEvents();
    const bool springSaved = save(spring, docs.filePath(QStringLiteral("quelix-spring.png")));

    // The same spring designed from its loads, one end free: the load–height diagram with
    // its working points, the solid height and the critical deflection.
    static_cast<QComboBox*>(spring->control(Role::DesignMethodChoice))->setCurrentIndex(1);
    type(*spring, Role::Height1Edit, QStringLiteral("50"));
    type(*spring, Role::Load1Edit, QStringLiteral("20"));
    type(*spring, Role::Height2Edit, QStringLiteral("38"));
    type(*spring, Role::Load2Edit, QStringLiteral("50"));
    static_cast<QComboBox*>(spring->control(Role::SeatingChoice))->setCurrentIndex(3);
    static_cast<QComboBox*>(spring->control(Role::GradeChoice))->setCurrentIndex(2);
    QApplication::processEvents();
    const bool loadsSaved = save(spring, docs.filePath(QStringLiteral("quelix-spring-loads.png")));
    return saved && springSaved && loadsSaved ? 0 : 1;
}
