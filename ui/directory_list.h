#pragma once

#include <QListWidget>
#include <QString>

namespace quelix {

// A list of folders: the open folder's path from the root down, one folder a row and
// each indented one step more than its parent, and below it the open folder's
// subfolders, sorted by name. Double click or Enter on a row opens that folder.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The open directory, as an absolute path.
    QString path() const { return path_; }
    void setPath(const QString& path);

private:
    void refresh();

    QString path_;
};

} // namespace quelix
