/*
 * Shows the link rows in two interchangeable views, a table with all columns and a wrapping list
 * of targets, and paints the lines of the quick-jump list. Both views sit in a stacked widget over
 * one model and share one selection model, so switching keeps the current row. Their mouse and
 * selection signals are merged into the widget's own, so users of the class need not know which
 * view is showing. The delegate works separately, from the full line stored in each item, whose
 * first character decides indent, image and colour.
 */
#include "frame/linkcheck/linklistview.h"

#include "frame/linkcheck/linklistmodel.h"
#include "frame/linkcheck/sidebarimages.h"

#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QStyleOption>
#include <QTableView>

#include <algorithm>

TLinkListView::TLinkListView(TLinkListModel* model, QWidget* parent) : QStackedWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ListViewLinkCheck"));
    m_report = new QTableView(this);
    m_report->setObjectName(QStringLiteral("ListViewLinkCheckReport"));
    m_report->setModel(model);
    m_report->setShowGrid(true);
    m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_report->setSelectionMode(QAbstractItemView::SingleSelection);
    m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_report->setWordWrap(false);
    m_report->setIconSize(QSize(16, 16));
    m_report->verticalHeader()->hide();
    m_report->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // At least 18 pixels, so that the 16-pixel icon fits: a font height of 12 gives 16 and is
    // raised to 18, a height of 20 gives 24.
    m_report->verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    m_report->horizontalHeader()->setHighlightSections(false);
    m_report->horizontalHeader()->setStretchLastSection(true);
    m_report->setColumnWidth(lcolTarget, 140);
    m_report->setColumnWidth(lcolState, 38);
    m_report->setColumnWidth(lcolKind, 74);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListViewLinkCheckList"));
    m_list->setModel(model);
    m_list->setModelColumn(lcolTarget);
    // Has to follow setModel, which gives the list a selection model of its own and would undo the
    // sharing.
    m_list->setSelectionModel(m_report->selectionModel());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_list->setIconSize(QSize(16, 16));

    addWidget(m_report);
    addWidget(m_list);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_list)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { emit ContextMenuAt(view->viewport()->mapToGlobal(at)); });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { emit RowActivated(); });
    }
    connect(m_report->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
    // The current row can change without the selection changing, and SelectedRow depends on both,
    // so both are reported. One click may therefore emit SelectionChanged twice.
    connect(m_report->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit SelectionChanged(); });
}

QAbstractItemView* TLinkListView::Current() const
{
    return IsReport() ? static_cast<QAbstractItemView*>(m_report) : static_cast<QAbstractItemView*>(m_list);
}

void TLinkListView::SetReport(bool report)
{
    // The focus is asked for before the switch, since a view that gets hidden loses it. It moves
    // to the new view only if the old one had it, so a switch does not pull the focus from the
    // editor.
    const bool focused = Current()->hasFocus();
    setCurrentIndex(report ? 0 : 1);
    if (focused)
        Current()->setFocus();
}

// Gives -1 when there is no current row, or when there is one that is not selected.
int TLinkListView::SelectedRow() const
{
    const QModelIndex current = m_report->selectionModel()->currentIndex();
    if (!current.isValid() || !m_report->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

// Makes the row current and selects all its columns in one step, which is what SelectedRow tests
// for.
void TLinkListView::SelectRow(int row)
{
    m_report->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Each heading level moves the image 12 pixels to the right: "1" gives 2, "3" gives 26. Comments
// start at 2, like level 1. Any kind other than "C" has to be a digit, as digitValue gives -1 for
// other characters.
int TQuickJumpDelegate::ImageLeft(QChar kind)
{
    return kind == QLatin1Char('C') ? 2 : 12 * kind.digitValue() - 10;
}

int TQuickJumpDelegate::TextLeft(QChar kind)
{
    // 18 pixels right of the image, which leaves a gap of 2 after its 16: "1" gives 20, "3" gives
    // 44.
    return kind == QLatin1Char('C') ? 20 : 12 * kind.digitValue() + 8;
}

// Draws the whole item itself, background included, without calling the base class. The item's
// display text is not used here.
void TQuickJumpDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString line = index.data(LineRole).toString();
    if (line.isEmpty())
        return;
    const QChar kind = line.at(0);
    const bool comment = kind == QLatin1Char('C');
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, selected ? palette.brush(QPalette::Highlight) : palette.brush(QPalette::Base));
    // Comments use image 10 and headings the ones after it, so level 3 uses image 13.
    const int image = comment ? 10 : 10 + kind.digitValue();
    SideBarImage(image).paint(painter, QRect(r.left() + ImageLeft(kind), r.top() + 1, 16, 16));
    QColor pen = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // Grey is only for unselected comments; on the highlight the palette's own text colour keeps
    // the line readable.
    if (comment && !selected)
        pen = Qt::gray;
    painter->setPen(pen);
    painter->setFont(option.font);
    const int left = r.left() + TextLeft(kind);
    // Three pixels from the top, less where a tall font would not fit the line.
    const int top = r.top() + std::clamp(kLineHeight - option.fontMetrics.height(), 0, 3);
    painter->drawText(QRect(left, top, std::max(0, r.right() - left), r.bottom() - top),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line.mid(1));
    // Drawn last, so that the background fill does not cover the frame.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = r;
        focus.state = option.state;
        focus.palette = palette;
        focus.backgroundColor = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize TQuickJumpDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString line = index.data(LineRole).toString();
    // Indent, text width and 4 pixels to spare: a level 2 line whose text is 100 pixels wide asks
    // for 32 + 100 + 4 = 136. The kind character is not drawn and so not measured.
    const int text = line.isEmpty() ? 0 : TextLeft(line.at(0)) + option.fontMetrics.horizontalAdvance(line.mid(1)) + 4;
    return QSize(text, kLineHeight);
}
