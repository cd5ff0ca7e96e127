#pragma once
// CSpecialDlg (dialog 143): the user's own combination of file types, as a pattern such
// as "BMP | JPG".

#include <QDialog>

class QLineEdit;

namespace browser {

class CSpecialDlg : public QDialog {
    Q_OBJECT
public:
    CSpecialDlg(const QString& pattern, QWidget* parent = nullptr);
    QString pattern() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace browser
