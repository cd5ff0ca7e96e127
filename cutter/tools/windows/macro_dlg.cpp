#include "cutter/tools/windows/macro_dlg.h"

#include "cutter/tools/windows/macro_illustration.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutter {

CMacroDlg::CMacroDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("macroDlg");
    setWindowTitle(QString::fromUtf8("出力名マクロ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new MacroIllustration(this));
    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace cutter
