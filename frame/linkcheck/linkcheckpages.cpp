/*
 * Builds the two side-bar pages, link checker and quick jump, and wires their commands, popup
 * menus, keys and state rules. A check or list-up stores the active document's path in the side
 * bar and fills a list from the editor's text. Later commands take a row's position or target and
 * resolve it against that stored path, not against whichever document is active by then. Path and
 * rows therefore have to be set and cleared together. Link rows appear first and get their file
 * states later from the model, while the quick-jump list is filled in one go.
 */
#include "frame/linkcheck/linkcheckpages.h"

#include "foundation/messages.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/formlinkproperty.h"
#include "frame/linkcheck/linklistmodel.h"
#include "frame/linkcheck/linklistview.h"
#include "frame/linkcheck/linkmodel.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/sidebar.h"
#include "frame/tagcommands/tagcommands.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/reedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// LinkCheckList finds the view by this name, so it has to equal the object name that the
// TLinkListView constructor sets.
const QString kLinkList = QStringLiteral("ListViewLinkCheck");
const QString kLinkTarget = QStringLiteral("TlComboLink");
const QString kJumpList = QStringLiteral("ListBoxHeader");
const QString kJumpTarget = QStringLiteral("TlComboJump");

// Quick-jump items keep the position of their tag under this role; ActJumpGoto reads it back as an
// int.
constexpr int kPositionRole = Qt::UserRole;

// The form owns the action and is also the context of the connection, so run is not called once
// the form is gone. The object name is the string by which the state rules at the end of
// InstallLinkCheckPages refer to the command.
QAction* command(TFormVandrelMain& form, const char* name, const char* caption, std::function<void()> run)
{
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &form, std::move(run));
    return a;
}

// The bounds test makes "no active tab" an empty path, which callers treat as nothing to work on.
QString activeEntry(TFormVandrelMain& form)
{
    const int tab = form.ActiveTabIndex();
    const QStringList& paths = form.DocumentPathList();
    return tab >= 0 && tab < paths.size() ? paths[tab] : QString();
}

// The destructor restores the cursor on every way out of the scope. Override cursors form a stack,
// so a copy would pop one entry too many; copying is therefore disabled.
class HourGlass {
public:
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};

// Activates the remembered document, puts the caret inside the tag at the
// 1-based position and selects the piece there. False when nothing was jumped to.
bool jumpToTag(TFormVandrelMain& form, const QString& path, int position)
{
    // An untitled document has no path by which it could be found again, and positions count from
    // 1, so 0 or less names no tag.
    if (path.isEmpty() || path == kUntitled || position <= 0)
        return false;
    if (activeEntry(form) != path && !form.OpenFile(path, false))
        return false;
    TVellEditorEx* editor = form.GetActiveEditor();
    // The active entry is compared again after a possible open, because the position only has
    // meaning in the text of that one document.
    if (!editor || activeEntry(form) != path)
        return false;
    const auto size = static_cast<int>(editor->Text().size());
    editor->CleanSelection();
    // A 1-based position p is offset p - 1, so p + 1 lies two characters further: for a tag at
    // position 1 the caret goes to offset 2, behind "<" and the first character of the name. The
    // clamp covers text that has shrunk since the list was made: position 500 in a text of 300
    // characters gives 300.
    editor->SetSelStart(ed::DocOffset(std::clamp(position + 1, 0, size)));
    editor->setFocus();
    form.SelectTagAtCaret(false, true);
    return true;
}

// Returns a page with a toolbar above a combo box, and hands both back through the reference
// parameters. The caller appends its list to the page's layout, so the list ends up below them.
// The order of entries matters: the commands pass the combo's index, not its text, to the
// functions that collect the rows.
QWidget* pageWidget(QToolBar*& tools, QComboBox*& target, const QString& targetName, const QStringList& entries)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    tools = new QToolBar(page);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    target = new QComboBox(page);
    target->setObjectName(targetName);
    target->addItems(entries);
    target->setCurrentIndex(0);
    layout->addWidget(tools);
    layout->addWidget(target);
    return page;
}

// Rows of these kinds name no file on disk: ActLinkOpen ignores them and ActLinkExecute hands
// their target over unchanged. URL kinds are matched by prefix, the mail kind by its whole text.
bool isAddress(const QString& kind)
{
    return kind.startsWith(QLatin1String("URL")) || kind == QStringLiteral("メール");
}

// The file a row names, read relative to the checked document's folder: the
// first of its candidates that is a regular file now; empty when none is.
QString rowFile(const QString& checkedPath, const TLinkListModel& model, int index)
{
    const TLinkRow& row = model.Row(index);
    // Candidates stored with the row win; only a row without them has its target worked out again,
    // relative to the folder of the checked document.
    const QStringList files =
        row.files.isEmpty() ? LinkFileCandidates(Sjis(row.target), QFileInfo(checkedPath).absolutePath()) : row.files;
    return FindLinkedFile(files);
}

} // namespace

namespace {

// An event filter that sees key presses before the list does. Returning true consumes the key,
// false lets the list handle it. It is a child of the list and so is deleted with it.
class ListKeys : public QObject {
public:
    ListKeys(QWidget* list, QAction* jump, bool swallowLetters) : QObject(list), m_jump(jump), m_swallow(swallowLetters) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_jump->trigger();
            return true;
        }
        // Qt key codes for digits are 48 to 57 and for letters 65 to 90, whatever the case; the
        // few punctuation keys in between are caught too. Typing "b" gives 66 and is consumed
        // before the list's type-ahead search can move the selection, while arrow keys have far
        // larger codes and pass.
        return m_swallow && key >= 48 && key <= 90;
    }

private:
    QAction* m_jump;
    bool m_swallow;
};

} // namespace

void InstallListKeys(QWidget* list, QAction* run, bool swallowLetters)
{
    list->installEventFilter(new ListKeys(list, run, swallowLetters));
}

TLinkListView* LinkCheckList(const TFormVandrelMain& form) { return form.findChild<TLinkListView*>(kLinkList); }
QComboBox* LinkCheckTargetBox(const TFormVandrelMain& form) { return form.findChild<QComboBox*>(kLinkTarget); }
QListWidget* QuickJumpList(const TFormVandrelMain& form) { return form.findChild<QListWidget*>(kJumpList); }
QComboBox* QuickJumpTargetBox(const TFormVandrelMain& form) { return form.findChild<QComboBox*>(kJumpTarget); }

// Without a side bar nothing is built and no command is registered. The handlers capture plain
// pointers to the bar, the model and the widgets, which therefore have to live as long as the
// actions can fire.
void InstallLinkCheckPages(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    TSideBar* bar = TSideBar::Of(&form);
    if (!bar)
        return;
    TFormVandrelMain* f = &form;

    // ---- the link checker ----
    QToolBar* linkTools = nullptr;
    QComboBox* linkTarget = nullptr;
    QWidget* linkPage = pageWidget(linkTools, linkTarget, kLinkTarget,
                                   {QStringLiteral("すべて"), QStringLiteral("リンク"), QStringLiteral("イメージ"), QStringLiteral("その他")});
    linkTools->setObjectName(QStringLiteral("ToolbarLink"));
    auto* model = new TLinkListModel(linkPage);
    auto* links = new TLinkListView(model, linkPage);
    linkPage->layout()->addWidget(links);
    // A check whose document was closed before its files were looked up is
    // dropped: its list would stay half checked.
    model->StillWanted = [f, bar] {
        // The model asks this before it shows a batch of answers. On false it empties itself, so
        // the stored path and the caption are reset here to match.
        if (!bar->LinkCheckPath.isEmpty() && f->IndexOfDocument(bar->LinkCheckPath) >= 0)
            return true;
        bar->LinkCheckPath.clear();
        bar->UpdateExtraBarCaption();
        return false;
    };
    // Ends the busy cursor that ActLinkCheck sets. The signal also comes when a running check is
    // dropped, so the cursor does not stay behind.
    QObject::connect(model, &TLinkListModel::CheckFinished, links, [f, links] {
        links->unsetCursor();
        f->UpdateCommandStates();
    });

    auto selectedLink = [links] { return links->SelectedRow(); };

    QList<QAction*> actions;
    QAction* check = command(form, "ActLinkCheck", "リンクチェック(&C)", [f, bar, model, links, linkTarget] {
        // Old rows go before the path changes, otherwise they would briefly belong to the wrong
        // document. If a check was still running, this also emits CheckFinished and so takes away
        // its busy cursor.
        model->Clear();
        bar->LinkCheckPath = activeEntry(*f);
        bar->UpdateExtraBarCaption();
        // Relative targets need a folder to start from, which only a saved document has. The path
        // is cleared again after the message, so no later command works with the untitled entry.
        if (bar->LinkCheckPath.isEmpty() || bar->LinkCheckPath == kUntitled) {
            MessageBeep(MB_ICONEXCLAMATION);
            TaskShowMessage(f, QStringLiteral("この文書はまだ保存されていません。\r\n\r\nリンクチェックを実行するには、文書をファイルに保存する必要があります。"));
            bar->LinkCheckPath.clear();
            bar->UpdateExtraBarCaption();
            return;
        }
        TVellEditorEx* editor = f->GetActiveEditor();
        if (!editor)
            return;
        // The rows show at once; their files are looked up behind them.
        model->SetRows(CheckDocumentLinks(editor->Text(), linkTarget->currentIndex(), QFileInfo(bar->LinkCheckPath).absolutePath()));
        // The cursor is set on the list alone, not on the application, so the user can go on
        // working while the files are looked up.
        if (model->Checking())
            links->setCursor(Qt::BusyCursor);
        f->UpdateCommandStates();
    });
    QAction* jump = command(form, "ActLinkJump", "ジャンプ(&J)", [f, bar, model, selectedLink] {
        const int row = selectedLink();
        if (row >= 0)
            jumpToTag(*f, bar->LinkCheckPath, model->Row(row).position);
    });
    QAction* modify = command(form, "ActLinkModify", "タグの再編集(&M)", [f, bar, model, selectedLink] {
        const int row = selectedLink();
        // The jump has to come first: it makes the checked document active, so that the editor
        // fetched next is the one holding the tag.
        if (row < 0 || !jumpToTag(*f, bar->LinkCheckPath, model->Row(row).position))
            return;
        TVellEditorEx* editor = f->GetActiveEditor();
        if (!editor)
            return;
        // The jump leaves the tag selected from its "<"; as for the re-edit
        // command, a caret on the "<" counts as inside the tag.
        StepIntoTagAtCaret(*editor);
        // SelText is the tag to edit only if this selection succeeds; otherwise the command ends
        // without a dialog.
        if (f->SelectTagAtCaret(true, false))
            ModifyTagText(editor->SelText());
    });
    QAction* open = command(form, "ActLinkOpen", "リンク先を開く(&O)", [f, bar, model, selectedLink] {
        const int row = selectedLink();
        if (row < 0 || isAddress(model->Row(row).kind))
            return;
        const QString file = rowFile(bar->LinkCheckPath, *model, row);
        // A target whose file was not found leaves the command without effect, unlike
        // ActLinkExecute, which falls back to a path.
        if (!file.isEmpty())
            f->OpenFile(file, false);
    });
    QAction* execute = command(form, "ActLinkExecute", "アプリケーションから開く(&P)", [bar, model, selectedLink] {
        const int row = selectedLink();
        if (row < 0)
            return;
        const TLinkRow& r = model->Row(row);
        if (isAddress(r.kind)) {
            OpenByDesktop(r.target);
            return;
        }
        QString file = rowFile(bar->LinkCheckPath, *model, row);
        // With no existing file the desktop still gets a path: the row's first candidate, or one
        // built from the target when the row has no candidates.
        if (file.isEmpty())
            file = r.files.isEmpty() ? LinkPathToFileName(Sjis(r.target), QFileInfo(bar->LinkCheckPath).absolutePath()) : r.files.first();
        OpenByDesktop(file);
    });
    QAction* clear = command(form, "ActLinkClear", "結果のクリア(&L)", [f, bar, model] {
        // The path is cleared along with the rows, since it only serves to resolve them.
        model->Clear();
        bar->LinkCheckPath.clear();
        bar->UpdateExtraBarCaption();
        f->UpdateCommandStates();
    });
    QAction* report = command(form, "ActLinkReport", "詳細(&R)", [f, links] {
        links->SetReport(true);
        f->UpdateCommandStates();
    });
    QAction* list = command(form, "ActLinkList", "一覧(&L)", [f, links] {
        links->SetReport(false);
        f->UpdateCommandStates();
    });
    // The check marks of these two follow the Checked rules below, which ask the view for its
    // mode, so exactly one of them is marked.
    report->setCheckable(true);
    list->setCheckable(true);
    QAction* property = command(form, "ActLinkProperty", "プロパティ(&P)", [f, bar, model, selectedLink] {
        const int row = selectedLink();
        if (row >= 0)
            TFormLinkProperty::Execute(f, bar->LinkCheckPath, model->Row(row));
    });
    actions << check << jump << modify << open << execute << clear << report << list << property;
    linkTools->addAction(check);
    linkTools->addAction(jump);
    linkTools->addAction(clear);
    auto* linkPopup = new QMenu(links);
    linkPopup->setObjectName(QStringLiteral("PopupMenuLinkCheck"));
    linkPopup->addActions({jump, modify, open, execute});
    linkPopup->addSeparator();
    linkPopup->addActions({check, clear});
    linkPopup->addSeparator();
    QMenu* viewMenu = linkPopup->addMenu(QStringLiteral("表示(&V)"));
    viewMenu->setObjectName(QStringLiteral("MenuLinkView"));
    viewMenu->addActions({report, list});
    // Brings the check marks up to date just before the submenu appears.
    QObject::connect(viewMenu, &QMenu::aboutToShow, f, [f] { f->UpdateCommandStates(); });
    linkPopup->addAction(property);
    QObject::connect(links, &TLinkListView::ContextMenuAt, linkPopup, [linkPopup](const QPoint& at) { linkPopup->popup(at); });
    QObject::connect(links, &TLinkListView::RowActivated, jump, [jump] { jump->trigger(); });
    // Whether the row commands are enabled depends on the selection, so each change has their
    // states worked out again.
    QObject::connect(links, &TLinkListView::SelectionChanged, f, [f] { f->UpdateCommandStates(); });
    // Report and list are separate widgets and either can have the focus, so both need the filter.
    // Letters are let through here and still reach the view's own search.
    InstallListKeys(links->Report(), jump, false);
    InstallListKeys(links->List(), jump, false);
    bar->SetPageContents(spLinkChecker, linkPage);

    // ---- the quick jump ----
    QToolBar* jumpTools = nullptr;
    QComboBox* jumpTarget = nullptr;
    QWidget* jumpPage = pageWidget(jumpTools, jumpTarget, kJumpTarget,
                                   {QStringLiteral("すべて"), QStringLiteral("見出し"), QStringLiteral("コメント")});
    jumpTools->setObjectName(QStringLiteral("ToolbarHeader"));
    auto* headers = new QListWidget(jumpPage);
    headers->setObjectName(kJumpList);
    headers->setContextMenuPolicy(Qt::CustomContextMenu);
    headers->setItemDelegate(new TQuickJumpDelegate(headers));
    headers->setUniformItemSizes(true);
    jumpPage->layout()->addWidget(headers);

    QAction* listup = command(form, "ActJumpListup", "リストアップ(&L)", [f, bar, headers, jumpTarget] {
        headers->clear();
        // The path is stored even for an untitled document: its list can be read, but ActJumpGoto
        // refuses to jump from it.
        bar->QuickJumpPath = activeEntry(*f);
        bar->UpdateExtraBarCaption();
        TVellEditorEx* editor = f->GetActiveEditor();
        if (!editor)
            return;
        HourGlass wait;
        for (const TJumpLine& line : ListQuickJump(editor->Text(), jumpTarget->currentIndex())) {
            // The first character of line.line is the kind, "C" for a comment or a digit for a
            // heading level. A line "2News" gives the item text "News", while the full line goes
            // into LineRole, where the delegate reads the kind. Passing headers to the constructor
            // appends the item.
            auto* item = new QListWidgetItem(line.line.mid(1), headers);
            item->setData(kPositionRole, line.position);
            item->setData(TQuickJumpDelegate::LineRole, line.line);
        }
        f->UpdateCommandStates();
    });
    QAction* jumpGoto = command(form, "ActJumpGoto", "ジャンプ(&J)", [f, bar, headers] {
        QListWidgetItem* item = headers->currentItem();
        // An item can be current without being selected, so both are tested. The state rule for
        // ActJumpGoto uses the same conditions; keep the two in step.
        if (!item || !item->isSelected() || bar->QuickJumpPath == kUntitled)
            return;
        jumpToTag(*f, bar->QuickJumpPath, item->data(kPositionRole).toInt());
    });
    QAction* jumpClear = command(form, "ActJumpClear", "結果のクリア(&C)", [f, bar, headers] {
        headers->clear();
        bar->QuickJumpPath.clear();
        bar->UpdateExtraBarCaption();
        f->UpdateCommandStates();
    });
    actions << listup << jumpGoto << jumpClear;
    jumpTools->addActions({listup, jumpGoto, jumpClear});
    auto* jumpPopup = new QMenu(headers);
    jumpPopup->addActions({jumpGoto, listup, jumpClear});
    // The signal reports the point in viewport coordinates, so the viewport has to do the mapping
    // to the screen.
    QObject::connect(headers, &QWidget::customContextMenuRequested, headers,
                     [headers, jumpPopup](const QPoint& at) { jumpPopup->popup(headers->viewport()->mapToGlobal(at)); });
    QObject::connect(headers, &QListWidget::itemDoubleClicked, jumpGoto, [jumpGoto] { jumpGoto->trigger(); });
    QObject::connect(headers, &QListWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
    InstallListKeys(headers, jumpGoto, true);
    bar->SetPageContents(spQuickJump, jumpPage);

    catalogue.RegisterActions(actions);
    using K = TCommandStateKind;
    // The rules read the widgets and the model at the moment they are evaluated and store nothing.
    // Handlers that change what a rule reads therefore call UpdateCommandStates.
    TCommandStates::Of(&form).Register({
        {{"ActLinkJump", "ActLinkModify", "ActLinkOpen", "ActLinkExecute", "ActLinkProperty"}, K::Enabled,
         [selectedLink](const TCommandContext&) { return selectedLink() >= 0; }},
        {{"ActLinkClear"}, K::Enabled, [model](const TCommandContext&) { return model->rowCount() > 0; }},
        {{"ActLinkReport"}, K::Checked, [links](const TCommandContext&) { return links->IsReport(); }},
        {{"ActLinkList"}, K::Checked, [links](const TCommandContext&) { return !links->IsReport(); }},
        {{"ActLinkCheck", "ActJumpListup"}, K::Enabled, [](const TCommandContext& c) { return c.editor != nullptr; }},
        {{"ActJumpGoto"}, K::Enabled, [headers, bar](const TCommandContext&) {
             return headers->currentItem() && headers->currentItem()->isSelected() && bar->QuickJumpPath != kUntitled;
         }},
        {{"ActJumpClear"}, K::Enabled, [headers](const TCommandContext&) { return headers->count() > 0; }},
    });
    TCommandStates::Of(&form).Invalidate();
}
