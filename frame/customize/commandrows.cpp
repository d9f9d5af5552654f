/*
 * Turns catalogue rows, text of the form "caption",image,id, into list box items and paints them.
 * The whole row text travels in each item's data, so a dialog gets an id back through RowText and
 * ParseCommandRow, not from the visible caption, and the delegate parses the same text again on
 * each paint. The functions at the end build the frame, the choosers and the row lists that both
 * dialogs share.
 */
#include "frame/customize/commandrows.h"

#include "foundation/utils.h"
#include "frame/commands/actioncatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/commands/separatoritems.h"

#include "foundation/controls/zminmax.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace customize {

namespace {
// InsertRow writes the row text under this role; RowText and the delegate read it there, so all
// three must use the same one.
constexpr int kRowRole = Qt::UserRole;
}

CommandRow ParseCommandRow(const QString& row)
{
    // A missing item reads as an empty string and so as 0: an empty row gives image 0 and id 0,
    // not the -1 defaults of CommandRow.
    const QStringList items = CommaTextToList(row);
    CommandRow r;
    r.caption = items.value(0);
    r.image = items.value(1).toInt();
    r.id = items.value(2).toInt();
    return r;
}

QString CommandRowText(const QString& caption, int image, int id)
{
    QString quoted = caption;
    // Quotes inside the caption are doubled to keep it one item: a"b is written as "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QStringLiteral("\"%1\",%2,%3").arg(quoted).arg(image).arg(id);
}

// Its id of -1 makes the round trip: StoreList keeps -1, and BarItemRow turns any id below 1 back
// into this row.
QString SeparatorRow()
{
    return CommandRowText(SeparatorCaption(), -1, -1);
}

QString EndRow()
{
    return CommandRowText(QString(), -1, -1);
}

QString BarItemRow(int id)
{
    if (id < 1)
        return SeparatorRow();
    const commands::TActionCatalogue& c = commands::ActionCatalogue();
    // A position packs the category and the row within it: the quotient by the stride is the
    // category, the remainder the row. An id past the table takes position 0.
    const int position = id < commands::kCommandSlots ? c.CommandPosition[static_cast<std::size_t>(id)] : 0;
    const QString row = c.CategoryCommands.value(position / commands::kCategoryStride)
                            .value(position % commands::kCategoryStride);
    // Position 0 can name a real row of another command, so the row counts only if it carries the
    // id asked for. A place that does not exist gives an empty row with id 0, which never matches
    // here.
    if (ParseCommandRow(row).id == id)
        return row;
    return CommandRowText(QStringLiteral("(不明なコマンド %1)").arg(id), -1, id);
}

void SetRows(QListWidget* list, const QStringList& rows)
{
    // Held back so that the box repaints once after the fill, not for each row.
    list->setUpdatesEnabled(false);
    list->clear();
    for (int i = 0; i < rows.size(); ++i)
        InsertRow(list, i, rows[i]);
    list->setUpdatesEnabled(true);
}

QString RowText(const QListWidget* list, int row)
{
    // item() gives null for a row outside the list, -1 included; the empty text then parses to id
    // 0.
    const QListWidgetItem* item = list->item(row);
    return item ? item->data(kRowRole).toString() : QString();
}

void InsertRow(QListWidget* list, int at, const QString& row)
{
    auto* item = new QListWidgetItem(ParseCommandRow(row).caption);
    item->setData(kRowRole, row);
    // The list box takes ownership of the item here.
    list->insertItem(at, item);
}

CommandRowDelegate::CommandRowDelegate(QObject* parent, KeyText keyText)
    : QStyledItemDelegate(parent), m_keyText(std::move(keyText))
{
}

void CommandRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background of the row (the selection's when selected), without the text.
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const CommandRow row = ParseCommandRow(index.data(kRowRole).toString());
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setPen(text);
    // drawText takes the baseline, not the top of the text, hence the ascent.
    const int baseline = r.top() + 3 + option.fontMetrics.ascent();
    if (m_keyText) {
        painter->drawLine(r.left() + 172, r.top(), r.left() + 172, r.bottom());
        painter->drawText(QPoint(r.left() + 180, baseline), m_keyText(row.id));
        // Set after the key text is drawn: a long caption is cut at 170, short of the rule at 172,
        // while an earlier clip would also hide the key at 180.
        painter->setClipRect(QRect(r.left(), r.top(), 170, r.height()));
    }
    painter->drawText(QPoint(r.left() + 24, baseline), row.caption);
    // Separators, the end row and unlisted ids carry -1 and get no picture.
    if (row.image >= 0) {
        const QIcon icon = commands::ImageListIcon(commands::ImageIndex { row.image });
        icon.paint(painter, QRect(r.left() + 2, r.top() + 1, 16, 16));
    }
    // Drops the clip and the pen, which would otherwise carry over to the next row drawn with this
    // painter.
    painter->restore();
}

QSize CommandRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The extra 24 pixels are the caption's offset from the left edge.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 24, kRowHeight);
}

TZMinMax* SetUpCustomizeDialog(QDialog& dialog, const char* name, const QString& title, int width, int height)
{
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.resize(width, height);
    auto* limits = new TZMinMax(&dialog);
    limits->setObjectName(QStringLiteral("ZMinMax1"));
    limits->SetMaxSizeMode(msmScreenHeight);
    // The same value as maximum and minimum fixes the width.
    limits->SetMaxSizeX(width);
    limits->SetMinSizeX(width);
    limits->SetMinSizeY(height);
    return limits;
}

QComboBox* AddChooser(QWidget* parent, QLabel*& label, const char* labelName, const QString& caption, const char* name)
{
    label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMaxVisibleItems(30);
    label->setBuddy(combo);
    return combo;
}

QListWidget* AddRowList(QWidget* parent, const char* name, CommandRowDelegate::KeyText keyText)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // setItemDelegate does not take ownership, so the list is made the delegate's parent.
    list->setItemDelegate(new CommandRowDelegate(list, std::move(keyText)));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace customize
