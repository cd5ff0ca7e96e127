#pragma once
// The properties of one item of the shown folder: name, type, size, dates, and for a
// picture its size in pixels and its depth.

#include <QDialog>

#include <string>

namespace browser {

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CPropertiesDlg(const std::string& path, QWidget* parent = nullptr);

    // The value shown beside a label ("名前", "種類", "サイズ", ...); empty when absent.
    QString value(const QString& label) const;
};

} // namespace browser
