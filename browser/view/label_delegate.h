#pragma once
// Label editing of the thumbnail list: the edited text goes to the view, which renames
// the item and sets the label itself; the list's own acceptance of the text is declined.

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
