#pragma once
// The about box (dialog 100, "バージョン情報(Mirune)").

#include <QDialog>

namespace browser {

inline constexpr const char* kMiruneVersionText = "Mirune Version 3.3.01";

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace browser
