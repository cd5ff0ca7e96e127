#pragma once
// Label editing of the thumbnail list: the edited text goes to the view, which renames
// the item and sets the label itself; the list's own acceptance of the text is declined.
// Enter and the editor losing the focus both hand the text over; the view judges it once
// the editor is closed, so a refusal's message never meets a live editor.

#include <QStyledItemDelegate>

namespace browser {

class CMiruneView;

class LabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LabelDelegate(CMiruneView& view);
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CMiruneView& m_view;
};

} // namespace browser
