#pragma once
// CMacroDlg ("出力名マクロ"): the conversion tool's help on its output name pattern, a
// picture of the pattern elements with examples, and "OK".

#include <QDialog>

namespace cutter {

class CMacroDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMacroDlg(QWidget* parent = nullptr);
};

} // namespace cutter
