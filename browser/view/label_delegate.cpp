// Handing an edited label to the view.
#include "browser/view/label_delegate.h"

#include "browser/view/mirune_view.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace browser {

LabelDelegate::LabelDelegate(CMiruneView& view) : QStyledItemDelegate(&view), m_view(view) {}

bool LabelDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_view.labelEdited(m_view.currentItem(), line->text()))
                emit closeEditor(line, QAbstractItemDelegate::NoHint);
            else
                line->selectAll();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void LabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Reached when the editor loses the focus with its text.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return;
    QListWidgetItem* item = m_view.item(index.row());
    if (!m_view.labelEdited(item, line->text()))
        m_view.editAgainAfterClose(item);
}

} // namespace browser
