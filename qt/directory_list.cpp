#include "qt/directory_list.h"

#include "form/folder_rows.h"

#include <QFile>
#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quelix {
namespace {

namespace fs = std::filesystem;

// An absolute path without ".", ".." or a trailing "/" (but at the root); links are kept
// as they are spelled.
std::string cleaned(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::absolute(fs::path(folder), error).lexically_normal();
    std::string text = path.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool isFolder(const std::string& folder)
{
    std::error_code error;
    return fs::is_directory(fs::path(folder), error);
}

// The subfolders of `folder`, without the hidden ones (names that start with ".").
std::vector<form::Folder> subfoldersOf(const std::string& folder)
{
    std::vector<form::Folder> subfolders;
    std::error_code error;
    for (fs::directory_iterator entry(fs::path(folder), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        const std::string name = entry->path().filename().native();
        if (!name.empty() && name.front() != '.' && entry->is_directory(typeError))
            subfolders.push_back({entry->path().native(), name});
    }
    return subfolders;
}

QString shown(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setFolder(item->data(kPathRole).toByteArray().toStdString()); });
    typing_.start();
}

void DirectoryList::keyboardSearch(const QString& search)
{
    const auto highlighted = static_cast<std::size_t>(std::max(currentRow(), 0));
    const std::size_t row
        = typeAhead_.type(QFile::encodeName(search).toStdString(), typing_.elapsed(), rows_, highlighted);
    if (row != highlighted || currentRow() < 0)
        setCurrentRow(static_cast<int>(row));
}

QString DirectoryList::path() const
{
    return shown(folder_);
}

void DirectoryList::setPath(const QString& path)
{
    setFolder(QFile::encodeName(path).toStdString());
}

void DirectoryList::setFolder(const std::string& folder)
{
    const std::string clean = cleaned(folder);
    if (clean == folder_)
        return;
    folder_ = clean;
    refresh();
    emit folderChanged();
}

void DirectoryList::reread()
{
    const std::string existing = form::nearestExistingFolder(folder_, form::PathStyle::Posix, isFolder);
    if (existing != folder_) {
        setFolder(existing);
        return;
    }
    refresh();
}

void DirectoryList::refresh()
{
    form::ListPlace before;
    if (const QListWidgetItem* highlighted = currentItem())
        before.highlightedFolder = highlighted->data(kPathRole).toByteArray().toStdString();
    before.topRow = static_cast<std::size_t>(std::max(indexAt(QPoint(0, 0)).row(), 0));
    const bool sameFolder = shownFolder_ == folder_;
    shownFolder_ = folder_;
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    rows_ = form::folderRows(form::folderChain(folder_, form::PathStyle::Posix), subfoldersOf(folder_));
    const std::vector<form::FolderRow>& rows = rows_;
    for (const form::FolderRow& row : rows) {
        const std::string text = form::rowText(row);
        auto* item = new QListWidgetItem(row.icon == form::FolderIcon::Open ? openIcon : closedIcon, shown(text), this);
        item->setData(kPathRole, QByteArray::fromStdString(row.path));
        item->setData(kOpenFolderRole, row.isOpenFolder);
        if (row.isOpenFolder) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    const form::ListRestore restore = form::placeAfterReading(rows, sameFolder, before);
    setCurrentRow(static_cast<int>(restore.highlighted));
    if (restore.keepsTopRow)
        scrollToItem(item(static_cast<int>(restore.topRow)), QAbstractItemView::PositionAtTop);
}

} // namespace quelix
