#pragma once
// Label editing of the thumbnail list: the edited text goes to the view, which renames
// the item and sets the label itself; the list's own acceptance of the text is declined.
// Enter with a text the view refuses keeps the editor open, so editing goes on.

#include <QStyledItemDelegate>

namespace browser {

class CMiruneView;

class LabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LabelDelegate(CMiruneView& view);
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CMiruneView& m_view;
};

} // namespace browser
