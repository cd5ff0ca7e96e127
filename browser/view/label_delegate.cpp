// Handing an edited label to the view.
#include "browser/view/label_delegate.h"

#include "browser/view/mirune_view.h"

#include <QLineEdit>

namespace browser {

LabelDelegate::LabelDelegate(CMiruneView& view) : QStyledItemDelegate(&view), m_view(view) {}

void LabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Reached with the editor's text on Enter and when the editor loses the focus.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_view.labelCommitted(index, line->text());
}

} // namespace browser
