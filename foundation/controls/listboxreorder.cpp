/*
 * Decides during a drag over a list box whether a drop is accepted, and frames the row it would
 * hit. The marked row is kept on the list itself as a property of row + 1, so a list that was
 * never marked reads 0 and answers -1. The frame is a child widget of the viewport, made at the
 * first mark, then hidden and shown again as the target changes.
 */
#include "foundation/controls/listboxreorder.h"

#include <QListWidget>
#include <QPainter>

namespace {

const char* const kTag = "Tag";

// The marker: a frame over the viewport around the marked row, letting the
// mouse through.
class ReorderMarker : public QWidget {
public:
    explicit ReorderMarker(QListWidget* list)
        : QWidget(list->viewport())
        , m_list(list)
    {
        setObjectName(QStringLiteral("qcReorderMarker"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void markRow(int row)
    {
        m_row = row;
        if (row < 0) {
            hide();
            return;
        }
        // Taken afresh at each mark, since the viewport may have been resized.
        setGeometry(m_list->viewport()->rect());
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QListWidgetItem* item = m_row >= 0 ? m_list->item(m_row) : nullptr;
        if (!item)
            return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(m_list->visualItemRect(item).adjusted(0, 0, -1, -1));
    }

private:
    QListWidget* m_list;
    int m_row = -1;
};

ReorderMarker* marker(QListWidget* list, bool create)
{
    auto* m = list->viewport()->findChild<ReorderMarker*>(QStringLiteral("qcReorderMarker"), Qt::FindDirectChildrenOnly);
    if (!m && create)
        m = new ReorderMarker(list);
    return m;
}

void setMarkedRow(QListWidget* list, int row)
{
    list->setProperty(kTag, row + 1);
    if (ReorderMarker* m = marker(list, row >= 0))
        m->markRow(row);
}

} // namespace

int ListBoxReorderMarkedRow(const QListWidget* listBox)
{
    return listBox->property(kTag).toInt() - 1;
}

void ListBoxReorderClearMarker(QListWidget* listBox)
{
    setMarkedRow(listBox, -1);
}

void ListBoxReorderDragOver(QListWidget* listBox, QObject* source, int x, bool sorted, bool& accept,
                            TDragState state, int y)
{
    QListWidgetItem* under = listBox->itemAt(x, y);
    const int row = under ? listBox->row(under) : -1;
    // A widget other than the list is accepted wherever the mouse is, even off the items, where no
    // row is marked.
    if (source != listBox) {
        accept = qobject_cast<QWidget*>(source) != nullptr;
    } else if (sorted) {
        accept = false;
    } else {
        const bool single = listBox->selectionMode() == QAbstractItemView::SingleSelection
            || listBox->selectionMode() == QAbstractItemView::NoSelection;
        // In the multiple selection modes exactly one item must be selected. The target must be a
        // different row from the current one.
        const bool oneSelected = single || listBox->selectedItems().size() == 1;
        const int current = listBox->currentRow();
        accept = oneSelected && current >= 0 && row >= 0 && row != current;
    }
    const int target = (state == dsDragLeave || !accept) ? -1 : row;
    if (target != ListBoxReorderMarkedRow(listBox))
        setMarkedRow(listBox, target);
}
