#include "ui/quelix_window.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelix"));
    QApplication::setApplicationVersion(QStringLiteral(QUELIX_VERSION));

    // Noto Sans CJK JP (Debian: fonts-noto-cjk) draws the Japanese captions; where it is
    // missing, fontconfig falls back to any installed Japanese font.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    QApplication::setFont(font);

    quelix::Quelix window;
    window.show();
    return QApplication::exec();
}
