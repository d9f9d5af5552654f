/*
 * Edits the item lists and titles of the toolbars, the tag palette page and the menus, all held in
 * the catalogue's Bars. The left list shows the chosen list's ids as rows plus an end row, the
 * right one the commands of a category. A button changes the left list box first, then StoreList
 * writes all its ids back, so Bars is up to date after each click and closing has nothing to undo.
 * FormShow fills the choosers at the first show and after a reset; the bars themselves are rebuilt
 * once, in FormClose.
 */
#include "frame/customize/formtoolbarset.h"

#include "foundation/messages.h"
#include "foundation/utils.h"
#include "frame/bars/mainbars.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/customize/commandrows.h"
#include "frame/mainwindow/formvandrelmain.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace commands;
using namespace customize;

namespace {

constexpr int kClientWidth = 417;
constexpr int kClientHeight = 379;

// An arrow pointing up, turned by quarter turns clockwise about the middle.
QPainterPath arrow(int quarterTurns)
{
    QPainterPath up;
    up.moveTo(8, 2);
    up.lineTo(14, 9);
    up.lineTo(10, 9);
    up.lineTo(10, 14);
    up.lineTo(6, 14);
    up.lineTo(6, 9);
    up.lineTo(2, 9);
    up.closeSubpath();
    QTransform turn;
    // Qt applies the last call first: the middle (8, 8) goes to the origin, is turned there and is
    // moved back. After one turn the tip (8, 2) lies at (14, 8), pointing right; after three at
    // (2, 8), pointing left.
    turn.translate(8, 8);
    turn.rotate(90 * quarterTurns);
    turn.translate(-8, -8);
    return turn.map(up);
}

// The pictures of the five buttons: separator, up, down, add, delete.
QIcon buttonPicture(int n)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The numbers are those the constructor passes to flatButton; delete passes 4 and lands in the
    // default branch.
    switch (n) {
    case 0:  // two items with a rule between them
        p.fillRect(QRect(1, 2, 5, 12), QColor(0x60, 0x80, 0xC0));
        p.fillRect(QRect(10, 2, 5, 12), QColor(0x60, 0x80, 0xC0));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        break;
    case 1:
        p.fillPath(arrow(0), QColor(0x20, 0x70, 0x20));
        break;
    case 2:
        p.fillPath(arrow(2), QColor(0x20, 0x70, 0x20));
        break;
    case 3:  // from the commands into the list
        // Points left because the commands stand on the right and the edited list on the left.
        p.fillPath(arrow(3), QColor(0x20, 0x50, 0xB0));
        break;
    default:
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return QIcon(pm);
}

QToolButton* flatButton(QWidget* parent, const char* name, const char* caption, int picture, bool enabled)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setIcon(buttonPicture(picture));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setEnabled(enabled);
    b->setFixedWidth(56);
    return b;
}

QFrame* rule(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// Builds the controls only: the choosers and lists stay empty until FormShow. The catalogue must
// exist, as it is dereferenced here without a check.
TFormToolbarSet::TFormToolbarSet(TFormVandrelMain& form)
    : QDialog(&form), m_form(form), m_catalogue(*TCommandCatalogue::Of(&form))
{
    ZMinMax = SetUpCustomizeDialog(*this, "FormToolbarSet", QStringLiteral("ツール バーとメニューのカスタマイズ"),
                                   kClientWidth, kClientHeight);
    ComboBoxToolbar = AddChooser(this, LabelToolbar, "LabelToolbar", QStringLiteral("設定項目(&T):"), "ComboBoxToolbar");
    ListBoxToolbar = AddRowList(this, "ListBoxToolbar");
    EditToolName = new QLineEdit(this);
    EditToolName->setObjectName(QStringLiteral("EditToolName"));
    EditToolName->setToolTip(QStringLiteral("ツールバーの名前を設定できます。"));

    ComboBoxCommand = AddChooser(this, LabelCommand, "LabelCommand", QStringLiteral("コマンド(&C):"), "ComboBoxCommand");
    ListBoxCommand = AddRowList(this, "ListBoxCommand");

    ToolbarButtonSepalate = flatButton(this, "ToolbarButtonSepalate", "ｾﾊﾟﾚｰﾀ", 0, true);
    ToolbarButtonAdd = flatButton(this, "ToolbarButtonAdd", "追加", 3, false);
    ToolbarButtondelete = flatButton(this, "ToolbarButtondelete", "削除", 4, false);
    ToolbarButtonUp = flatButton(this, "ToolbarButtonUp", "上へ", 1, false);
    ToolbarButtonDown = flatButton(this, "ToolbarButtonDown", "下へ", 2, false);

    ButtonReset = new QPushButton(QStringLiteral("設定のリセット(&R)"), this);
    ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
    // Keeps Enter away from the reset; it goes to the close button, which is the default.
    ButtonReset->setAutoDefault(false);
    ButtonClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(LabelToolbar);
    left->addWidget(ComboBoxToolbar);
    left->addWidget(ListBoxToolbar, 1);
    left->addWidget(EditToolName);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(ToolbarButtonSepalate);
    middle->addWidget(rule(this));
    middle->addWidget(ToolbarButtonAdd);
    middle->addWidget(ToolbarButtondelete);
    middle->addWidget(rule(this));
    middle->addWidget(ToolbarButtonUp);
    middle->addWidget(ToolbarButtonDown);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(LabelCommand);
    right->addWidget(ComboBoxCommand);
    right->addWidget(ListBoxCommand, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonReset);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(ComboBoxToolbar, &QComboBox::currentIndexChanged, this, &TFormToolbarSet::ComboBoxToolbarChange);
    connect(ComboBoxCommand, &QComboBox::currentIndexChanged, this, &TFormToolbarSet::ComboBoxCommandChange);
    // SelectedRow looks at both the current row and the selection, and either can change without
    // the other, so both signals refresh the buttons.
    for (QListWidget* list : { ListBoxToolbar, ListBoxCommand }) {
        connect(list, &QListWidget::currentRowChanged, this, &TFormToolbarSet::EnabledRefresh);
        connect(list, &QListWidget::itemSelectionChanged, this, &TFormToolbarSet::EnabledRefresh);
    }
    // A double click in the commands adds the row, one in the edited list removes it. These reach
    // the slots even while the matching button is disabled, so the slots test the conditions
    // again.
    connect(ListBoxCommand, &QListWidget::itemDoubleClicked, this, &TFormToolbarSet::ToolbarButtonAddClick);
    connect(ListBoxToolbar, &QListWidget::itemDoubleClicked, this, &TFormToolbarSet::ToolbarButtondeleteClick);
    connect(ToolbarButtonSepalate, &QToolButton::clicked, this, &TFormToolbarSet::ToolbarButtonSepalateClick);
    connect(ToolbarButtonAdd, &QToolButton::clicked, this, &TFormToolbarSet::ToolbarButtonAddClick);
    connect(ToolbarButtondelete, &QToolButton::clicked, this, &TFormToolbarSet::ToolbarButtondeleteClick);
    connect(ToolbarButtonUp, &QToolButton::clicked, this, &TFormToolbarSet::ToolbarButtonUpClick);
    connect(ToolbarButtonDown, &QToolButton::clicked, this, &TFormToolbarSet::ToolbarButtonDownClick);
    connect(EditToolName, &QLineEdit::textChanged, this, &TFormToolbarSet::EditToolNameChange);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormToolbarSet::ButtonCloseClick);
    connect(ButtonReset, &QPushButton::clicked, this, &TFormToolbarSet::ButtonResetClick);

}

TFormToolbarSet::~TFormToolbarSet() = default;

void TFormToolbarSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come more than once, for instance when the window is restored; filling
    // again would throw the user back to the first list.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// List numbers run through the toolbars first, then the tag palette, the context menu and the
// custom menus. List 0 reads "01 : " and its title; the list after the context menu is custom menu
// 1.
QString TFormToolbarSet::chooserEntry(int list) const
{
    if (list < kToolbarCount)
        return QStringLiteral("%1 : %2").arg(list + 1, 2, 10, QLatin1Char('0')).arg(m_catalogue.Bars.BarTitles[static_cast<std::size_t>(list)]);
    if (list == kTagPaletteList)
        return QStringLiteral("タグ パレットのカスタム ページ");
    if (list == kContextMenuList)
        return QStringLiteral("エディタのコンテキスト メニュー");
    return QStringLiteral("カスタムメニュー ") + QString::number(list - kContextMenuList);
}

void TFormToolbarSet::FormShow()
{
    m_shown = true;
    {
        // Filled first, shown once below.
        const QSignalBlocker toolbars(ComboBoxToolbar);
        const QSignalBlocker categories(ComboBoxCommand);
        ComboBoxToolbar->clear();
        for (int list = 0; list < kBarLists; ++list)
            ComboBoxToolbar->addItem(chooserEntry(list));
        ComboBoxCommand->clear();
        const TActionCatalogue& catalogue = ActionCatalogue();
        // Unlike the key dialog, this one includes the last category: a submenu can stand on a bar
        // although it has no key.
        for (int category = 0; category <= catalogue.LastCategory; ++category)
            ComboBoxCommand->addItem(catalogue.CategoryNames.value(category));
        ComboBoxToolbar->setCurrentIndex(0);
        ComboBoxCommand->setCurrentIndex(0);
    }
    // The blocked choosers sent no signals, so the lists are filled by hand.
    ComboBoxToolbarChange();
    ComboBoxCommandChange();
    EnabledRefresh();
}

int TFormToolbarSet::ChosenList() const
{
    return ComboBoxToolbar->currentIndex();
}

// A row can be current without being selected; it counts only when it is both, otherwise the
// result is -1.
int TFormToolbarSet::SelectedRow() const
{
    const QListWidgetItem* current = ListBoxToolbar->currentItem();
    return current && current->isSelected() ? ListBoxToolbar->currentRow() : -1;
}

void TFormToolbarSet::ComboBoxToolbarChange()
{
    // An empty chooser has the index -1, which must not be used on Bars.
    const int list = ChosenList();
    if (list < 0)
        return;
    QStringList rows;
    for (int id : m_catalogue.Bars.BarItems[static_cast<std::size_t>(list)])
        rows << BarItemRow(id);
    // Gives every list, even an empty one, a last row to insert before. It is shown only and never
    // stored.
    rows << EndRow();
    SetRows(ListBoxToolbar, rows);
    // If the text differs, this calls EditToolNameChange, which writes the same title back: the
    // chooser already names the new list.
    EditToolName->setText(m_catalogue.Bars.BarTitles[static_cast<std::size_t>(list)]);
    EnabledRefresh();
}

void TFormToolbarSet::ComboBoxCommandChange()
{
    const int category = ComboBoxCommand->currentIndex();
    SetRows(ListBoxCommand, category < 0 ? QStringList() : ActionCatalogue().CategoryCommands.value(category));
    EnabledRefresh();
}

void TFormToolbarSet::EnabledRefresh()
{
    // The count includes the end row, so the limit leaves room for at most kMaxBarItems - 1 real
    // items.
    const int r = ListBoxToolbar->count();
    const int s = SelectedRow();
    const QListWidgetItem* command = ListBoxCommand->currentItem();
    const bool commandSelected = command && command->isSelected();
    ToolbarButtonSepalate->setEnabled(r < kMaxBarItems);
    ToolbarButtonAdd->setEnabled(r < kMaxBarItems && commandSelected);
    // With three items and the end row, r is 4: delete works on rows 0 to 2, up on 1 and 2, down
    // on 0 and 1. The end row can be neither moved nor removed.
    ToolbarButtondelete->setEnabled(s != -1 && s != r - 1);
    ToolbarButtonUp->setEnabled(s > 0 && s != r - 1);
    ToolbarButtonDown->setEnabled(s != -1 && s < r - 2);
    // The context menu and the custom menus keep their fixed titles.
    const int list = ChosenList();
    const bool titled = list >= 0 && list <= kTagPaletteList;
    EditToolName->setEnabled(titled);
    ApplyEnabledColor(EditToolName, titled);
}

// Inserts above the selected row and selects that same row again one place lower, so several
// additions keep their order. With A, B and B selected, adding X gives A, X, B with B selected.
// The callers check the limit.
void TFormToolbarSet::insertRow(const QString& row)
{
    const int r = ListBoxToolbar->count();
    int s = SelectedRow();
    if (s < 0)
        s = r - 1;  // before the end row
    InsertRow(ListBoxToolbar, s, row);
    ListBoxToolbar->setCurrentRow(s + 1);
    StoreList();
    EnabledRefresh();
}

void TFormToolbarSet::ToolbarButtonSepalateClick()
{
    if (ListBoxToolbar->count() >= kMaxBarItems)
        return;
    insertRow(SeparatorRow());
}

void TFormToolbarSet::ToolbarButtonAddClick()
{
    const QListWidgetItem* command = ListBoxCommand->currentItem();
    if (ListBoxToolbar->count() >= kMaxBarItems || !command || !command->isSelected())
        return;
    insertRow(RowText(ListBoxCommand, ListBoxCommand->currentRow()));
}

void TFormToolbarSet::ToolbarButtondeleteClick()
{
    const int s = SelectedRow();
    // The last row is the end row, which has to stay.
    if (s == -1 || s == ListBoxToolbar->count() - 1)
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete ListBoxToolbar->takeItem(s);
    // The row below has moved up to s, so pressing delete again goes on down the list; after the
    // last item the end row is selected.
    ListBoxToolbar->setCurrentRow(s);
    StoreList();
    EnabledRefresh();
}

void TFormToolbarSet::exchange(int a, int b)
{
    // b = a + 1: the lower row goes above the upper one.
    QListWidgetItem* item = ListBoxToolbar->takeItem(b);
    // The same item goes back with its row text and belongs to the list again. The selection may
    // have moved meanwhile, so the callers set the current row afterwards.
    ListBoxToolbar->insertItem(a, item);
}

void TFormToolbarSet::ToolbarButtonUpClick()
{
    const int s = SelectedRow();
    // Row 0 has nothing above it, and the end row must stay last.
    if (s <= 0 || s == ListBoxToolbar->count() - 1)
        return;
    exchange(s - 1, s);
    ListBoxToolbar->setCurrentRow(s - 1);
    StoreList();
    EnabledRefresh();
}

void TFormToolbarSet::ToolbarButtonDownClick()
{
    const int s = SelectedRow();
    // The last real item is at count - 2; moving it down would put it below the end row.
    if (s == -1 || s >= ListBoxToolbar->count() - 2)
        return;
    exchange(s, s + 1);
    ListBoxToolbar->setCurrentRow(s + 1);
    StoreList();
    EnabledRefresh();
}

void TFormToolbarSet::StoreList()
{
    const int list = ChosenList();
    if (list < 0)
        return;
    // A reference into Bars, so the loop below rewrites the stored list itself.
    QList<int>& items = m_catalogue.Bars.BarItems[static_cast<std::size_t>(list)];
    items.clear();
    // Stops before the end row. A separator row parses to -1 and is stored as such.
    for (int i = 0; i < ListBoxToolbar->count() - 1; ++i)
        items << ParseCommandRow(RowText(ListBoxToolbar, i)).id;
    EnabledRefresh();
}

void TFormToolbarSet::EditToolNameChange()
{
    const int list = ChosenList();
    if (list < 0)
        return;
    // Runs at each change of the text, so no separate confirmation of the title is needed.
    m_catalogue.Bars.BarTitles[static_cast<std::size_t>(list)] = EditToolName->text();
    // Only the toolbar entries contain the title; the other entries are fixed texts.
    if (list < kToolbarCount)
        ComboBoxToolbar->setItemText(list, chooserEntry(list));
}

void TFormToolbarSet::ButtonCloseClick()
{
    accept();
}

void TFormToolbarSet::ButtonResetClick()
{
    MessageBeep(MB_OK);
    if (MessageDlg(QStringLiteral("すべてのツールバーとメニューの設定を、初期状態に戻します。\r\n\r\n"
                                  "本当によろしいですか? (注意: 現在の設定内容は失われます!)"),
                   mtConfirmation, mbYesNo, this)
        == mrYes) {
        {
            // Clearing changes the index to -1, and the handlers are not to run between the
            // clearing and the refill.
            const QSignalBlocker toolbars(ComboBoxToolbar);
            const QSignalBlocker categories(ComboBoxCommand);
            ComboBoxToolbar->clear();
            ComboBoxCommand->clear();
        }
        m_catalogue.Bars.SetDefaultToolbarItems();
        // Must follow the reset: the list box still holds the old rows, and the next StoreList
        // would write them over the defaults. The first list is chosen again.
        FormShow();
    }
    EnabledRefresh();
}

void TFormToolbarSet::FormClose()
{
    // Edits reach the visible bars only here, since until now they changed Bars alone. Without a
    // bars object there is nothing to rebuild.
    if (TMainBars* bars = TMainBars::Of(&m_form))
        bars->BuildBars();
}

void TFormToolbarSet::done(int result)
{
    // The close button, Escape and the window's own close all pass through done(), so the bars are
    // rebuilt whichever way the dialog ends.
    FormClose();
    // Closing is the dialog's only answer: every way out is OK.
    (void)result;
    QDialog::done(QDialog::Accepted);
}

void ExecuteToolbarSetDialog(TFormVandrelMain& form)
{
    // The constructor dereferences the catalogue, so without one the dialog is not opened.
    if (!TCommandCatalogue::Of(&form))
        return;
    TFormToolbarSet dialog(form);
    dialog.exec();
}
