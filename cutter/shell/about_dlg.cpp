// The About box.
#include "cutter/shell/about_dlg.h"

#include "desktop/program_icon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace cutter {

QString productVersionText()
{
    return QStringLiteral("Trimora Version " TRIMORA_VERSION);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QString::fromUtf8("Trimora のバージョン情報"));

    auto* icon = new QLabel(this);
    icon->setPixmap(shell::programIcon(shell::kTrimoraIcon).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* product = new QLabel(productVersionText(), this);
    product->setObjectName(QStringLiteral("product"));
    auto* note = new QLabel(QString::fromUtf8("画像に枠を置いて切り出すツール\n"
                                              "Copyright (C) QM-KESTREL"),
                            this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(note);
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}

} // namespace cutter
