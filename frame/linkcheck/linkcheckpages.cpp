#include "frame/linkcheck/linkcheckpages.h"

#include "foundation/messages.h"
#include "foundation/tags/tagtext.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/linkmodel.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/sidebar.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/reedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString kLinkList = QStringLiteral("ListViewLinkCheck");
const QString kLinkTarget = QStringLiteral("TlComboLink");
const QString kJumpList = QStringLiteral("ListBoxHeader");
const QString kJumpTarget = QStringLiteral("TlComboJump");

enum LinkColumn { colTarget = 0, colState = 1, colKind = 2, colPosition = 3 };
constexpr int kPositionRole = Qt::UserRole;

QAction* command(TFormVandrelMain& form, const char* name, const char* caption, std::function<void()> run)
{
    auto* a = new QAction(QString::fromUtf8(caption), &form);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &form, std::move(run));
    return a;
}

QString activeEntry(TFormVandrelMain& form)
{
    const int tab = form.ActiveTabIndex();
    const QStringList& paths = form.DocumentPathList();
    return tab >= 0 && tab < paths.size() ? paths[tab] : QString();
}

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
    if (path.isEmpty() || path == kUntitled || position <= 0)
        return false;
    if (activeEntry(form) != path && !form.OpenFile(path, false))
        return false;
    TVellEditorEx* editor = form.GetActiveEditor();
    if (!editor || activeEntry(form) != path)
        return false;
    const auto size = static_cast<int>(editor->Text().size());
    editor->CleanSelection();
    editor->SetSelStart(ed::DocOffset(std::clamp(position + 1, 0, size)));
    editor->setFocus();
    form.SelectTagAtCaret(false, true);
    return true;
}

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

TLinkRow rowOf(const QTreeWidgetItem* item)
{
    TLinkRow row;
    row.target = item->text(colTarget);
    row.state = item->text(colState);
    row.kind = item->text(colKind);
    row.position = item->data(colTarget, kPositionRole).toInt();
    return row;
}

bool isAddress(const QString& kind)
{
    return kind.startsWith(QLatin1String("URL")) || kind == QStringLiteral("メール");
}

// The file a row names, read relative to the checked document's folder.
QString rowFile(const QString& checkedPath, const QTreeWidgetItem* item)
{
    return LinkPathToFileName(Sjis(item->text(colTarget)), QFileInfo(checkedPath).absolutePath());
}

void showProperty(QWidget* owner, const QString& source, const TLinkRow& row)
{
    const TLinkAdvice advice = LinkAdvice(row);
    const QString text = QStringLiteral("リンク先: %1\n種類: %2\n状態: %3\nリンク元: %4\n位置: %5 バイト目\n\n%6")
                             .arg(row.target, row.kind, advice.state, source, QString::number(row.position), advice.advice);
    TaskShowMessage(owner, text);
}

} // namespace

namespace {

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

QTreeWidget* LinkCheckList(const TFormVandrelMain& form) { return form.findChild<QTreeWidget*>(kLinkList); }
QComboBox* LinkCheckTargetBox(const TFormVandrelMain& form) { return form.findChild<QComboBox*>(kLinkTarget); }
QListWidget* QuickJumpList(const TFormVandrelMain& form) { return form.findChild<QListWidget*>(kJumpList); }
QComboBox* QuickJumpTargetBox(const TFormVandrelMain& form) { return form.findChild<QComboBox*>(kJumpTarget); }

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
    auto* links = new QTreeWidget(linkPage);
    links->setObjectName(kLinkList);
    links->setRootIsDecorated(false);
    links->setSelectionBehavior(QAbstractItemView::SelectRows);
    links->setEditTriggers(QAbstractItemView::NoEditTriggers);
    links->setHeaderLabels({QStringLiteral("リンク先"), QStringLiteral("状態"), QStringLiteral("種類"), QStringLiteral("位置")});
    links->setColumnWidth(colTarget, 140);
    links->setColumnWidth(colState, 38);
    links->setColumnWidth(colKind, 74);
    links->headerItem()->setTextAlignment(colPosition, Qt::AlignRight | Qt::AlignVCenter);
    links->setContextMenuPolicy(Qt::CustomContextMenu);
    linkPage->layout()->addWidget(links);

    auto selectedLink = [links]() -> QTreeWidgetItem* { return links->currentItem() && links->currentItem()->isSelected() ? links->currentItem() : nullptr; };

    QList<QAction*> actions;
    QAction* check = command(form, "ActLinkCheck", "リンクチェック(&C)", [f, bar, links, linkTarget] {
        links->clear();
        bar->LinkCheckPath = activeEntry(*f);
        bar->UpdateExtraBarCaption();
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
        HourGlass wait;
        const std::vector<TLinkRow> rows =
            CheckDocumentLinks(editor->Text(), linkTarget->currentIndex(), QFileInfo(bar->LinkCheckPath).absolutePath());
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<int>(rows.size()));
        for (const TLinkRow& row : rows) {
            auto* item = new QTreeWidgetItem({row.target, row.state, row.kind, QString::number(row.position)});
            item->setData(colTarget, kPositionRole, row.position);
            item->setData(colTarget, Qt::UserRole + 1, row.image);
            item->setTextAlignment(colPosition, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        links->addTopLevelItems(items);
        f->UpdateCommandStates();
    });
    QAction* jump = command(form, "ActLinkJump", "ジャンプ(&J)", [f, bar, selectedLink] {
        if (QTreeWidgetItem* item = selectedLink())
            jumpToTag(*f, bar->LinkCheckPath, rowOf(item).position);
    });
    QAction* modify = command(form, "ActLinkModify", "タグの再編集(&M)", [f, bar, selectedLink] {
        QTreeWidgetItem* item = selectedLink();
        if (!item || !jumpToTag(*f, bar->LinkCheckPath, rowOf(item).position))
            return;
        if (f->SelectTagAtCaret(true, false))
            if (TVellEditorEx* editor = f->GetActiveEditor())
                ModifyTagText(editor->SelText());
    });
    QAction* open = command(form, "ActLinkOpen", "リンク先を開く(&O)", [f, bar, selectedLink] {
        QTreeWidgetItem* item = selectedLink();
        if (!item || isAddress(item->text(colKind)))
            return;
        const QString file = rowFile(bar->LinkCheckPath, item);
        if (QFileInfo(file).isFile())
            f->OpenFile(file, false);
    });
    QAction* execute = command(form, "ActLinkExecute", "アプリケーションから開く(&P)", [bar, selectedLink] {
        QTreeWidgetItem* item = selectedLink();
        if (!item)
            return;
        if (isAddress(item->text(colKind)))
            QDesktopServices::openUrl(QUrl(item->text(colTarget)));
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(rowFile(bar->LinkCheckPath, item)));
    });
    QAction* clear = command(form, "ActLinkClear", "結果のクリア(&L)", [f, bar, links] {
        links->clear();
        bar->LinkCheckPath.clear();
        bar->UpdateExtraBarCaption();
        f->UpdateCommandStates();
    });
    QAction* property = command(form, "ActLinkProperty", "プロパティ(&P)", [f, bar, selectedLink] {
        if (QTreeWidgetItem* item = selectedLink())
            showProperty(f, bar->LinkCheckPath, rowOf(item));
    });
    actions << check << jump << modify << open << execute << clear << property;
    linkTools->addAction(check);
    linkTools->addAction(jump);
    linkTools->addAction(clear);
    auto* linkPopup = new QMenu(links);
    linkPopup->addActions({jump, modify, open, execute});
    linkPopup->addSeparator();
    linkPopup->addActions({check, clear});
    linkPopup->addSeparator();
    linkPopup->addAction(property);
    QObject::connect(links, &QWidget::customContextMenuRequested, links,
                     [links, linkPopup](const QPoint& at) { linkPopup->popup(links->viewport()->mapToGlobal(at)); });
    QObject::connect(links, &QTreeWidget::itemDoubleClicked, jump, [jump] { jump->trigger(); });
    QObject::connect(links, &QTreeWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
    InstallListKeys(links, jump, false);
    bar->SetPageContents(spLinkChecker, linkPage);

    // ---- the quick jump ----
    QToolBar* jumpTools = nullptr;
    QComboBox* jumpTarget = nullptr;
    QWidget* jumpPage = pageWidget(jumpTools, jumpTarget, kJumpTarget,
                                   {QStringLiteral("すべて"), QStringLiteral("見出し"), QStringLiteral("コメント")});
    auto* headers = new QListWidget(jumpPage);
    headers->setObjectName(kJumpList);
    headers->setContextMenuPolicy(Qt::CustomContextMenu);
    jumpPage->layout()->addWidget(headers);

    QAction* listup = command(form, "ActJumpListup", "リストアップ(&L)", [f, bar, headers, jumpTarget] {
        headers->clear();
        bar->QuickJumpPath = activeEntry(*f);
        bar->UpdateExtraBarCaption();
        TVellEditorEx* editor = f->GetActiveEditor();
        if (!editor)
            return;
        HourGlass wait;
        for (const TJumpLine& line : ListQuickJump(editor->Text(), jumpTarget->currentIndex())) {
            const QChar kind = line.line.at(0);
            const bool comment = kind == QLatin1Char('C');
            // Deeper headings are indented one step further than the level above.
            const int level = comment ? 0 : kind.digitValue() - 1;
            auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + line.line.mid(1), headers);
            item->setData(kPositionRole, line.position);
            item->setData(Qt::UserRole + 1, line.line);
            if (comment)
                item->setForeground(Qt::gray);
        }
        f->UpdateCommandStates();
    });
    QAction* jumpGoto = command(form, "ActJumpGoto", "ジャンプ(&J)", [f, bar, headers] {
        QListWidgetItem* item = headers->currentItem();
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
    QObject::connect(headers, &QWidget::customContextMenuRequested, headers,
                     [headers, jumpPopup](const QPoint& at) { jumpPopup->popup(headers->viewport()->mapToGlobal(at)); });
    QObject::connect(headers, &QListWidget::itemDoubleClicked, jumpGoto, [jumpGoto] { jumpGoto->trigger(); });
    QObject::connect(headers, &QListWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
    InstallListKeys(headers, jumpGoto, true);
    bar->SetPageContents(spQuickJump, jumpPage);

    catalogue.RegisterActions(actions);
    using K = TCommandStateKind;
    TCommandStates::Of(&form).Register({
        {{"ActLinkJump", "ActLinkModify", "ActLinkOpen", "ActLinkExecute", "ActLinkProperty"}, K::Enabled,
         [selectedLink](const TCommandContext&) { return selectedLink() != nullptr; }},
        {{"ActLinkClear"}, K::Enabled, [links](const TCommandContext&) { return links->topLevelItemCount() > 0; }},
        {{"ActLinkCheck", "ActJumpListup"}, K::Enabled, [](const TCommandContext& c) { return c.editor != nullptr; }},
        {{"ActJumpGoto"}, K::Enabled, [headers, bar](const TCommandContext&) {
             return headers->currentItem() && headers->currentItem()->isSelected() && bar->QuickJumpPath != kUntitled;
         }},
        {{"ActJumpClear"}, K::Enabled, [headers](const TCommandContext&) { return headers->count() > 0; }},
    });
    TCommandStates::Of(&form).Invalidate();
}
