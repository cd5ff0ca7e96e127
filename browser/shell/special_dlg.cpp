// The custom file-type pattern dialog.
#include "browser/shell/special_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace browser {

// The edit starts with the given pattern, and pattern() reads its current text back.
CSpecialDlg::CSpecialDlg(const QString& pattern, QWidget* parent) : QDialog(parent)
{
    // The object names let findChild locate the dialog and its edit.
    setObjectName(QStringLiteral("special"));
    setWindowTitle(QString::fromUtf8("任意の組み合わせ"));
    auto* hint = new QLabel(
        QString::fromUtf8("複数のﾀｲﾌﾟを指定するためには、'BMP | JPG' のように指定してください。"), this);
    hint->setWordWrap(true);
    auto* label = new QLabel(QString::fromUtf8("ファイルタイプの指定"), this);
    m_edit = new QLineEdit(pattern, this);
    m_edit->setObjectName(QStringLiteral("edit1001"));
    // Input is capped at 260 characters.
    m_edit->setMaxLength(260);
    label->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so Enter in the edit accepts the dialog.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    // These connections make exec() return Accepted or Rejected according to the button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A layout created with the dialog as its parent installs itself there; the widgets stack from
    // top to bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QString CSpecialDlg::pattern() const
{
    return m_edit->text();
}

} // namespace browser
