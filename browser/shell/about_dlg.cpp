// The about box.
#include "browser/shell/about_dlg.h"

#include "desktop/program_icon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace browser {

// Builds the icon beside the version and holder texts, with an Ok button below; it is a plain
// modal-capable QDialog with no state of its own.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QString::fromUtf8("バージョン情報(Mirune)"));
    auto* icon = new QLabel(this);
    // The program icon drawn at 48 x 48 pixels, aligned to the top of its row.
    icon->setPixmap(shell::programIcon(shell::kMiruneIcon).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* product = new QLabel(QString::fromLatin1(kMiruneVersionText), this);
    product->setObjectName(QStringLiteral("product"));
    auto* holder = new QLabel(QString::fromUtf8("Copyright (C) QM-KESTREL"), this);
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(holder);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Run after every widget is laid out, so the hint covers them all; the box cannot be resized.
    setFixedSize(sizeHint());
}

} // namespace browser
