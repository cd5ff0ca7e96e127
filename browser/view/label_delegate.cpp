// Handing an edited label to the view.
#include "browser/view/label_delegate.h"

#include "browser/view/mirune_view.h"

#include <QLineEdit>

namespace browser {

LabelDelegate::LabelDelegate(CMiruneView& view) : QStyledItemDelegate(&view), m_view(view) {}

void LabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return;
    m_view.labelEdited(m_view.item(index.row()), line->text());
}

} // namespace browser
