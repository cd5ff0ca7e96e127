#pragma once
// A line edit that holds a path (or a name made from one): it shows the path and gives
// back the path's own bytes while the text is what it showed, so a folder whose name a
// QString cannot carry survives a dialog the user only looked at. A text the user typed
// is taken as UTF-8.

#include <QLineEdit>

#include <string>
#include <string_view>

namespace shell {

class PathLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit PathLineEdit(QWidget* parent = nullptr);

    void setPath(std::string_view path);
    std::string path() const;

private:
    std::string m_path;
};

} // namespace shell
