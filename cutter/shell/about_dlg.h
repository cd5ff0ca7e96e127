#pragma once
// The About box: the program's icon, its name and version, and OK.

#include <QDialog>

namespace cutter {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// "Trimora Version x.y.z" from the build's version number.
QString productVersionText();

} // namespace cutter
