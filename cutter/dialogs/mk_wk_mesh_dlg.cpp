#include "cutter/dialogs/mk_wk_mesh_dlg.h"

#include "cutter/dialogs/dialog_buttons.h"
#include "cutter/dialogs/integer_edit.h"
#include "cutter/dialogs/mesh_illustration.h"
#include "shell_common/utf8_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutter {

CMkWkMeshDlg::CMkWkMeshDlg(const Rect& pictureRect, core::Profile& profile, core::Prompter& prompter,
                           QWidget* parent)
    : QDialog(parent), m_picture(pictureRect), m_profile(profile), m_prompter(prompter),
      m_params(readMeshSettings(profile))
{
    setWindowTitle(shell::toQString(mesh_text::kCaption));

    // Two columns of four fields: X, Y, W, H on the left, DX, DY, NX, NY on the right.
    auto* grid = new QGridLayout;
    constexpr int kPerColumn = 4;
    for (std::size_t i = 0; i < kMeshFields.size(); ++i) {
        const MeshField& field = kMeshFields[i];
        const QString name = shell::toQString(field.label);
        QLineEdit* edit = makeIntegerEdit(this, "");
        edit->setObjectName(name.toLower() + "Edit");
        edit->setText(QString::number(m_params.*field.value));
        auto* label = new QLabel(name, this);
        label->setBuddy(edit);
        const int row = int(i) % kPerColumn;
        const int column = int(i) / kPerColumn * 3;
        grid->addWidget(label, row, column, Qt::AlignRight);
        grid->addWidget(edit, row, column + 1);
        m_edits[i] = edit;
    }
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(5, 1);

    const DialogButtons createCancel = makeDialogButtons(*this, "作成", "createButton");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(createCancel.accept);
    buttons->addWidget(createCancel.cancel);
    buttons->addStretch();

    auto* fields = new QHBoxLayout;
    fields->addLayout(grid, 1);
    fields->addSpacing(12);
    fields->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new MeshIllustration(this));
    top->addLayout(fields);
    top->addWidget(new QLabel(shell::toQString(mesh_text::kNote), this));

}

void CMkWkMeshDlg::accept()
{
    MeshParams params;
    for (std::size_t i = 0; i < kMeshFields.size(); ++i) {
        const std::optional<int> value = readIntegerEdit(*m_edits[i], kMeshFields[i].range, m_prompter);
        if (!value)
            return;
        params.*kMeshFields[i].value = *value;
    }
    const MeshSums sums = meshSums(params);
    if (!meshFits(sums, m_picture.width(), m_picture.height())) {
        m_prompter.tell(meshTooLargeMessage(sums));
        return;
    }
    m_params = params;
    writeMeshSettings(m_profile, m_params);
    QDialog::accept();
}

bool runFrameMeshCommand(CTrimoraDoc& doc, core::Profile& profile, core::Prompter& prompter, QWidget* parent)
{
    Rect picture;
    if (!doc.PictureRect(picture))
        return false;
    CMkWkMeshDlg dialog(picture, profile, prompter, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return MakeFrameMesh(doc, dialog.params(), prompter) > 0;
}

} // namespace cutter
