#pragma once

#include "form/folder_rows.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QString>

#include <string>
#include <vector>

namespace quelix {

// A list of folders, as form/folder_rows.h lays it out: the open folder and the folders
// above it with an open-folder icon, the open folder's row in bold, and below them its
// subfolders with a closed one. Double click or Enter on a row opens that folder.
//
// Each row keeps its folder's path as the file system's bytes (kPathRole), so a folder
// whose name is not UTF-8, such as a Shift-JIS name from an old zip, opens and takes
// drawings, whatever the list shows for it.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    // Row data: the folder's path as bytes (QByteArray), and whether the row is the open
    // folder (bool).
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kOpenFolderRole = Qt::UserRole + 1;

    explicit DirectoryList(QWidget* parent = nullptr);

    // The open folder, absolute, as the file system's bytes.
    const std::string& folder() const { return folder_; }
    // The open folder as the user reads it.
    QString path() const;
    void setFolder(const std::string& folder);
    void setPath(const QString& path);
    // Reads the folders again, so that folders made or removed meanwhile show, keeping the
    // highlighted row and the scrolling (form::placeAfterReading()); where the open
    // folder is gone, the nearest folder above it opens.
    void reread();
    // Type-ahead: moves to the first folder whose name starts with the letters typed
    // (form::TypeAhead), its row's indent not counted.
    void keyboardSearch(const QString& search) override;

signals:
    // Another folder was opened.
    void folderChanged();

private:
    void refresh();

    std::vector<form::FolderRow> rows_; // as the list shows them
    form::TypeAhead typeAhead_;
    QElapsedTimer typing_;
    std::string folder_;
    std::string shownFolder_; // the folder whose rows the list shows
};

} // namespace quelix
