#include "ui/directory_list.h"

#include <QDir>
#include <QStyle>

namespace quelix {
namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr qsizetype kIndentPerLevel = 2;
} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void DirectoryList::setPath(const QString& path)
{
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    if (cleaned == path_)
        return;
    path_ = cleaned;
    refresh();
}

void DirectoryList::refresh()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The open directory and its ancestors, from the root down.
    QStringList chain;
    for (QDir dir(path_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    qsizetype level = 0;
    for (const QString& ancestor : chain) {
        const QString name = level == 0 ? ancestor : QDir(ancestor).dirName();
        auto* item = new QListWidgetItem(openIcon, QString(level * kIndentPerLevel, ' ') + name, this);
        item->setData(kPathRole, ancestor);
        ++level;
    }
    setCurrentRow(count() - 1);

    const QDir open(path_);
    const auto subdirectories
        = open.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subdirectories) {
        auto* item = new QListWidgetItem(closedIcon, QString(level * kIndentPerLevel, ' ') + name, this);
        item->setData(kPathRole, open.absoluteFilePath(name));
    }
}

} // namespace quelix
