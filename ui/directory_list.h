#pragma once

#include <QListWidget>
#include <QString>

namespace quelix {

// A directory list like the classic one: the open directory's path from the root
// down, one folder a row, and below it the open directory's subdirectories. Double
// click or Enter on a row opens that directory.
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
