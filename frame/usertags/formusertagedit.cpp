/*
 * Runs a modal dialog that edits the list behind UserTagLines in place. A row of the list box and
 * its stored line have the same index, and that index is what selection, commands and dragging
 * pass around. A command changes the stored lines first, then FillList rebuilds the rows and
 * select marks the line concerned, after which EnabledRefresh sets the actions to match. Changes
 * are in the shared list at once, so closing the dialog does not undo them; done calls FormClose,
 * which writes the file and rebuilds the menus.
 */
#include "frame/usertags/formusertagedit.h"

#include "foundation/controls/listboxreorder.h"
#include "foundation/controls/zminmax.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/formusertag.h"
#include "frame/usertags/usertags.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The pointer this near the list's top or bottom edge scrolls it while a
// line is dragged.
constexpr int kScrollEdge = 12;

// The picture of the separator command: a line across, with room above and below.
QIcon separatorPicture(const QColor& ink)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(ink, 2));
    p.drawLine(2, 8, 13, 8);
    p.setPen(QPen(ink, 1, Qt::DotLine));
    p.drawLine(2, 3, 13, 3);
    p.drawLine(2, 13, 13, 13);
    return QIcon(picture);
}

} // namespace

// Builds the actions first, then the toolbar and popup menu from one shared order, then the list.
// FillList and the first select come last because they need ListBox and, through the selection
// signal, the actions that EnabledRefresh sets.
TFormUserTagEdit::TFormUserTagEdit(QWidget* owner, TFormVandrelMain& form) : QDialog(owner), m_form(form)
{
    setObjectName(QStringLiteral("FormUserTagEdit"));
    setWindowTitle(QStringLiteral("ユーザー登録タグの編集"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Makes one action whose keys work while the focus is anywhere in this dialog. The handler
    // runs before EnabledRefresh, so the actions are set from the list as the handler left it.
    auto command = [this](const char* name, const QString& caption, const QString& hint,
                          QList<QKeySequence> keys, void (TFormUserTagEdit::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setStatusTip(hint);
        a->setToolTip(PlainCaption(caption));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            EnabledRefresh();
        });
        return a;
    };
    ActAdd = command("ActAdd", QStringLiteral("タグの追加(&A)"), QStringLiteral("新しいユーザー登録タグを追加します。"),
                     { QKeySequence(Qt::Key_Insert) }, &TFormUserTagEdit::ActAddExecute);
    ActEdit = command("ActEdit", QStringLiteral("タグの編集(&E)"), QStringLiteral("選択したタグの登録名・内容・短縮キーを変更します。"),
                      { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }, &TFormUserTagEdit::ActEditExecute);
    ActDelete = command("ActDelete", QStringLiteral("タグの削除(&D)"), QStringLiteral("選択したタグを削除します。"),
                        { QKeySequence(Qt::Key_Delete) }, &TFormUserTagEdit::ActDeleteExecute);
    ActSeparator = command("ActSeparator", QStringLiteral("セパレータの追加(&S)"),
                           QStringLiteral("選択したタグの前にセパレータを挿入します。"),
                           { QKeySequence(Qt::ALT | Qt::Key_Space) }, &TFormUserTagEdit::ActSeparatorExecute);
    ActUp = command("ActUp", QStringLiteral("上へ(&U)"), QStringLiteral("選択したタグを一つ上へ移動します。"),
                    { QKeySequence(Qt::ALT | Qt::Key_Up) }, &TFormUserTagEdit::ActUpExecute);
    ActDown = command("ActDown", QStringLiteral("下へ(&D)"), QStringLiteral("選択したタグを一つ下へ移動します。"),
                      { QKeySequence(Qt::ALT | Qt::Key_Down) }, &TFormUserTagEdit::ActDownExecute);
    ActShortcutList = command("ActShortcutList", QStringLiteral("ショートカット キー一覧(&K)..."),
                              QStringLiteral("ショートカット キーの一覧を表示します。"), {},
                              &TFormUserTagEdit::ActShortcutListExecute);
    // Built without the helper because it runs no handler of this class: accept leads to done, and
    // done saves.
    ActClose = new QAction(QStringLiteral("閉じる(&C)"), this);
    ActClose->setObjectName(QStringLiteral("ActClose"));
    ActClose->setStatusTip(QStringLiteral("編集を終えて、ユーザー登録タグを保存します。"));
    ActClose->setShortcut(QKeySequence(Qt::Key_Escape));
    ActClose->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActClose);
    connect(ActClose, &QAction::triggered, this, &QDialog::accept);

    // A null entry becomes a separator in both the toolbar and the popup menu, so the two keep the
    // same grouping.
    const QList<QAction*> order = { ActAdd, ActEdit, ActDelete, nullptr, ActSeparator, nullptr,
                                    ActUp, ActDown, nullptr, ActShortcutList, nullptr, ActClose };
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar->setIconSize(QSize(16, 16));
    const struct {
        QAction* action;
        QStyle::StandardPixmap picture;
    } pictures[] = {
        { ActAdd, QStyle::SP_FileDialogNewFolder }, { ActEdit, QStyle::SP_FileDialogDetailedView },
        { ActDelete, QStyle::SP_TrashIcon },        { ActUp, QStyle::SP_ArrowUp },
        { ActDown, QStyle::SP_ArrowDown },          { ActShortcutList, QStyle::SP_FileDialogListView },
        { ActClose, QStyle::SP_DialogCloseButton },
    };
    for (const auto& p : pictures)
        p.action->setIcon(style()->standardIcon(p.picture));
    // ActSeparator is not in the table above; its picture is drawn here in the palette's text
    // colour.
    ActSeparator->setIcon(separatorPicture(palette().color(QPalette::WindowText)));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (QAction* a : order) {
        if (a) {
            ToolBar->addAction(a);
            PopupMenu->addAction(a);
        } else {
            ToolBar->addSeparator();
            PopupMenu->addSeparator();
        }
    }
    layout->addWidget(ToolBar);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox->setUniformItemSizes(true);
    // With false the delegate writes a separator's caption as text instead of drawing a line.
    ListBox->setItemDelegate(CreateUserTagDelegate(ListBox, false));
    ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the viewport and key events at the list itself, so eventFilter has to
    // watch both.
    ListBox->viewport()->installEventFilter(this);
    ListBox->installEventFilter(this);
    connect(ListBox, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        EnabledRefresh();
        // The requested position is in viewport coordinates, so the viewport and not the list does
        // the mapping.
        PopupMenu->popup(ListBox->viewport()->mapToGlobal(at));
    });
    connect(ListBox, &QListWidget::itemSelectionChanged, this, &TFormUserTagEdit::EnabledRefresh);
    layout->addWidget(ListBox, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFont(QToolTip::font());
    StatusBar->setFixedHeight(QFontMetrics(QToolTip::font()).height() + 7);
    layout->addWidget(StatusBar);

    resize(320, 340);
    auto* limits = new TZMinMax(this);
    limits->setObjectName(QStringLiteral("ZMinMax1"));
    limits->SetMaxSizeMode(msmScreenAll);
    FillList();
    if (ListBox->count() > 0)
        select(0);
    // Needed for an empty list, where nothing is selected and so no selection signal sets the
    // actions.
    EnabledRefresh();
}

TFormUserTagEdit::~TFormUserTagEdit() = default;

// Each stored line gives exactly one row, separators included, so a row number can be used
// directly as an index into UserTagLines. Skipping a line here would make the commands act on the
// wrong tag.
void TFormUserTagEdit::FillList()
{
    // Scroll position and selection are read before clear, which loses both.
    const int top = ListBox->verticalScrollBar()->value();
    const int selected = selectedLine();
    ListBox->clear();
    for (const SjisString& line : UserTagLines(m_form)) {
        auto* item = new QListWidgetItem(ListBox);
        if (IsUserTagSeparator(line)) {
            item->setText(QString::fromUtf8(kSeparatorCaption));
            // The delegate recognises a separator by this role, not by its caption.
            item->setData(kUserTagSeparatorRole, true);
            continue;
        }
        const TUserTagHead head = DecodeUserTagHead(line);
        QString text = UserTagDisplayName(head.Name);
        // A tag named Box whose key text comes out as Ctrl+B is shown as "Box (Ctrl+B)"; without a
        // stored key the name stands alone.
        if (!head.ShortcutText.isEmpty())
            text += QStringLiteral(" (") + UserTagKeyText(head.ShortcutText) + u')';
        item->setText(text);
    }
    ListBox->verticalScrollBar()->setValue(top);
    if (selected >= 0 && selected < ListBox->count())
        select(selected);
}

// Returns -1 unless the current item is also selected, since Qt can keep an item current after its
// selection is taken away.
int TFormUserTagEdit::selectedLine() const
{
    const QListWidgetItem* item = ListBox->currentItem();
    return item && item->isSelected() ? ListBox->row(item) : -1;
}

// With five rows and no selection this gives 4; with an empty list 0 - 1 gives -1, which the
// callers test for.
int TFormUserTagEdit::targetLine() const
{
    const int s = selectedLine();
    return s >= 0 ? s : int(ListBox->count()) - 1;
}

// Makes the line both current and selected, the two conditions selectedLine asks for.
void TFormUserTagEdit::select(int line)
{
    ListBox->setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void TFormUserTagEdit::EnabledRefresh()
{
    const int s = selectedLine();
    const int count = ListBox->count();
    const int target = targetLine();
    const QList<SjisString>& lines = UserTagLines(m_form);
    ActUp->setEnabled(s > 0);
    ActDown->setEnabled(s >= 0 && s < count - 1);
    ActDelete->setEnabled(target >= 0);
    // The target comes from the rows of the list box, so it is checked against the stored lines
    // before it is used as an index there.
    ActEdit->setEnabled(target >= 0 && target < lines.size() && !IsUserTagSeparator(lines[target]));
}

// Appends the new tag at the end, whatever is selected. The -1 tells the dialog that no stored
// line is the tag being edited, so none is passed over in the search for key clashes.
void TFormUserTagEdit::ActAddExecute()
{
    TFormUserTag dialog(this, m_form, -1);
    dialog.setWindowTitle(QStringLiteral("ユーザータグの追加"));
    dialog.SetValues(Sjis(QStringLiteral("(新しいユーザータグ)")), SjisString(), QKeySequence());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<SjisString>& lines = UserTagLines(m_form);
    // The name rules are applied on storing, so the stored name can differ from what was typed.
    lines << EncodeUserTagLine(ApplyUserTagNameRules(dialog.Name()), dialog.Text(), dialog.Key());
    FillList();
    select(int(lines.size()) - 1);
}

// Replaces the line in place, so the tag keeps its position in the menu. Separators are refused
// here as well as in EnabledRefresh, because they have no name, text or key to edit.
void TFormUserTagEdit::ActEditExecute()
{
    const int line = targetLine();
    QList<SjisString>& lines = UserTagLines(m_form);
    if (line < 0 || line >= lines.size() || IsUserTagSeparator(lines[line]))
        return;
    const TUserTagLine tag = DecodeUserTagLine(lines[line]);
    // The tag's own index goes along so that its present key does not count as a clash with
    // itself.
    TFormUserTag dialog(this, m_form, line);
    dialog.setWindowTitle(QStringLiteral("ユーザータグの変更"));
    dialog.SetValues(tag.Name, tag.Text, tag.Shortcut);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lines[line] = EncodeUserTagLine(ApplyUserTagNameRules(dialog.Name()), dialog.Text(), dialog.Key());
    // Another tag may have given up its key.
    FillList();
    select(line);
}

// Without a selection this removes the last line, as targetLine decides.
void TFormUserTagEdit::ActDeleteExecute()
{
    const int line = targetLine();
    QList<SjisString>& lines = UserTagLines(m_form);
    if (line < 0 || line >= lines.size())
        return;
    lines.removeAt(line);
    FillList();
    if (!lines.isEmpty())
        select(std::min(line, int(lines.size()) - 1));
}

void TFormUserTagEdit::ActSeparatorExecute()
{
    QList<SjisString>& lines = UserTagLines(m_form);
    const int s = selectedLine();
    // The separator goes before the selected line and pushes it down by one; without a selection
    // it goes to the end. The insertion index is then the separator's own row, which is selected
    // below.
    const int at = s >= 0 ? s : int(lines.size());
    lines.insert(at, UserTagSeparatorLine());
    FillList();
    select(at);
}

void TFormUserTagEdit::ActUpExecute()
{
    const int s = selectedLine();
    if (s > 0)
        moveLine(s, s - 1);
}

void TFormUserTagEdit::ActDownExecute()
{
    const int s = selectedLine();
    if (s >= 0 && s < ListBox->count() - 1)
        moveLine(s, s + 1);
}

void TFormUserTagEdit::ActShortcutListExecute()
{
    TFormShortcutView::ShowModal(this, m_form);
}

// Shared by the Up and Down commands and by dragging. The target is the index the line has
// afterwards: moving 1 to 3 turns A B C D into A C D B. Indexes out of range, such as a drag
// source of -1, and a move onto itself change nothing.
void TFormUserTagEdit::moveLine(int from, int to)
{
    QList<SjisString>& lines = UserTagLines(m_form);
    if (from < 0 || to < 0 || from >= lines.size() || to >= lines.size() || from == to)
        return;
    lines.move(from, to);
    const int top = ListBox->verticalScrollBar()->value();
    FillList();
    select(to);
    // Selecting a row can scroll the list, so the old position is put back, and then the list
    // scrolls only if the moved line is out of view.
    ListBox->verticalScrollBar()->setValue(top);
    ListBox->scrollToItem(ListBox->item(to));
}

bool TFormUserTagEdit::event(QEvent* e)
{
    // The hints of the toolbar and the popup menu go to the form's status bar.
    if (e->type() == QEvent::StatusTip) {
        // An empty tip, sent when the pointer leaves an entry, clears the message.
        StatusBar->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

// Handles Enter on the list and does line dragging from plain mouse events. Returning true keeps
// an event from the list; returning false lets the list handle it as usual.
bool TFormUserTagEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ListBox && e->type() == QEvent::KeyPress) {
        // The list would take Enter for itself.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (ActEdit->isEnabled())
                ActEdit->trigger();
            // Enter is consumed even when ActEdit is disabled, so on a separator it does nothing.
            return true;
        }
        return false;
    }
    if (watched != ListBox->viewport())
        return QDialog::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            // A press only notes where it happened and on which row. The event still goes to the
            // list, which selects the row; a press on empty space leaves the source at -1, so no
            // drag can start.
            m_pressPos = m->position().toPoint();
            QListWidgetItem* under = ListBox->itemAt(m_pressPos);
            m_dragSource = under ? ListBox->row(under) : -1;
            m_dragging = false;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && ListBox->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            // On a separator the action is disabled, and trigger then does nothing.
            ActEdit->trigger();
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!(m->buttons() & Qt::LeftButton) || m_dragSource < 0)
            return false;
        const QPoint at = m->position().toPoint();
        if (!m_dragging) {
            // Until the pointer has gone the system's drag distance from the press, the movement
            // counts as part of a click.
            if ((at - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                return false;
            m_dragging = true;
        }
        // The list scrolls per item, so one step is one line. In a viewport 200 pixels high, y
        // below 12 scrolls up and y from 188 scrolls down, one line for each mouse move.
        QScrollBar* bar = ListBox->verticalScrollBar();
        if (at.y() < kScrollEdge)
            bar->setValue(bar->value() - 1);
        else if (at.y() >= ListBox->viewport()->height() - kScrollEdge)
            bar->setValue(bar->value() + 1);
        bool accept = false;
        ListBoxReorderDragOver(ListBox, ListBox, at.x(), false, accept, dsDragMove, at.y());
        ListBox->viewport()->setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
            m_dragSource = -1;
            return false;
        }
        // The marked row is the drop target and has to be read before the marker is cleared.
        const int target = ListBoxReorderMarkedRow(ListBox);
        ListBoxReorderClearMarker(ListBox);
        ListBox->viewport()->unsetCursor();
        // The source is copied out and the drag state reset before moveLine rebuilds the rows.
        const int source = m_dragSource;
        m_dragging = false;
        m_dragSource = -1;
        if (target >= 0)
            moveLine(source, target);
        EnabledRefresh();
        return true;
    }
    default:
        return false;
    }
}

// QDialog's accept and reject both end in done, so saving here covers the close action as well as
// a rejected dialog.
void TFormUserTagEdit::done(int r)
{
    FormClose();
    QDialog::done(r);
}

// The m_closed flag lets this run once, even if done is called again. The file is written and the
// menu items rebuilt from the edited lines first; the shortcut view is refreshed last, when tags
// and command keys are both in place.
void TFormUserTagEdit::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    SaveUserTagFile(m_form, this);
    BuildUserTagMenu(m_form);
    m_form.RestoreShortcuts();
    TFormShortcutView::RefreshInstance();
}

void ShowUserTagEditor(TFormVandrelMain& form)
{
    // The editor lives on the stack; exec returns only after it has closed, and so after
    // FormClose.
    TFormUserTagEdit editor(&form, form);
    editor.exec();
}
