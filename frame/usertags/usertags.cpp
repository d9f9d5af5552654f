#include "frame/usertags/usertags.h"

#include "foundation/folders.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/sidebar.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/chrome/idlework.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

const char* const kUserTagSeparator = "----- (セパレータ) -----";

namespace {

const QString kListName = QStringLiteral("ListUserTag");
const QString kMenuName = QStringLiteral("MenuCntUserTag");
constexpr int kIndexRole = Qt::UserRole;

// The user tags of the window and the menu items made from them.
class UserTagStore : public QObject {
public:
    explicit UserTagStore(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("UserTagStore")); }
    QList<SjisString> lines;
    QList<QPointer<QAction>> items;
};

UserTagStore* storeOf(TFormVandrelMain& form)
{
    auto* store = form.findChild<UserTagStore*>(QStringLiteral("UserTagStore"), Qt::FindDirectChildrenOnly);
    return store ? store : new UserTagStore(&form);
}

QString separatorCaption()
{
    return QString::fromUtf8(kUserTagSeparator);
}

QListWidget* listOf(TFormVandrelMain& form)
{
    return form.findChild<QListWidget*>(kListName);
}

// The line index of the list's selected line; -1 without one or on a separator.
int selectedTag(TFormVandrelMain& form)
{
    QListWidget* list = listOf(form);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    const int index = list->currentItem()->data(kIndexRole).toInt();
    const QList<SjisString>& lines = UserTagLines(form);
    return index >= 0 && index < lines.size() && !IsUserTagSeparator(lines[index]) ? index : -1;
}

} // namespace

std::ptrdiff_t UserTagCaretMark(const SjisString& text)
{
    const std::string_view v = text.view();
    for (std::size_t i = 0; i < v.size(); i += SjisCharLength(v, i))
        if (v[i] == '|')
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

QList<SjisString> ReadUserTagLines(const SjisString& fileText)
{
    QList<SjisString> lines;
    const std::string_view v = fileText.view();
    std::size_t start = 0;
    while (start < v.size()) {
        std::size_t end = v.find('\n', start);
        if (end == std::string_view::npos)
            end = v.size();
        std::string_view line = v.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines << SjisString(line);
        start = end + 1;
    }
    return lines;
}

bool IsUserTagSeparator(const SjisString& line)
{
    const TUserTagHead head = DecodeUserTagHead(line);
    return head.Name == Sjis(separatorCaption()) && head.ShortcutText == QLatin1String("Separator");
}

QList<SjisString>& UserTagLines(TFormVandrelMain& form)
{
    return storeOf(form)->lines;
}

void InsertUserTag(TFormVandrelMain& form, int index)
{
    const QList<SjisString>& lines = UserTagLines(form);
    if (index < 0 || index >= lines.size() || IsUserTagSeparator(lines[index]) || !form.GetActiveEditor())
        return;
    const SjisString text = DecodeUserTagLine(lines[index]).Text;
    const std::ptrdiff_t mark = UserTagCaretMark(text);
    if (mark >= 0) {
        const auto at = static_cast<std::size_t>(mark);
        InsertTagPair(SjisString(text.view().substr(0, at)), SjisString(text.view().substr(at + 1)), true, -1, false);
    } else {
        InsertSingleTag(text, true, false, -1);
    }
}

void BuildUserTagMenu(TFormVandrelMain& form)
{
    UserTagStore* store = storeOf(form);
    for (const QPointer<QAction>& item : store->items)
        delete item.data();
    store->items.clear();
    QMenu* menu = form.findChild<QMenu*>(kMenuName);
    QListWidget* list = listOf(form);
    if (menu)
        menu->clear();
    if (list)
        list->clear();
    TFormVandrelMain* f = &form;
    if (store->lines.isEmpty()) {
        if (menu)
            menu->addAction(QStringLiteral("(なし)"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < store->lines.size(); ++i) {
        const SjisString& line = store->lines[i];
        if (IsUserTagSeparator(line)) {
            if (menu)
                menu->addSeparator();
            if (list)
                (new QListWidgetItem(separatorCaption(), list))->setData(kIndexRole, i);
            continue;
        }
        const TUserTagLine tag = DecodeUserTagLine(line);
        const QString name = FromSjis(tag.Name);
        // The item belongs to the window, so its key works wherever the item is placed.
        auto* item = new QAction(name, &form);
        item->setProperty("Tag", i);
        item->setShortcut(tag.Shortcut);
        QObject::connect(item, &QAction::triggered, &form, [f, i] { InsertUserTag(*f, i); });
        static_cast<QWidget&>(form).addAction(item);
        store->items << item;
        if (menu)
            menu->addAction(item);
        if (list)
            (new QListWidgetItem(name, list))->setData(kIndexRole, i);
    }
}

void InstallUserTags(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    UserTagStore* store = storeOf(form);
    QFile file(GetProfileFolder() + QStringLiteral("/UserTag.ini"));
    // A missing or unreadable file leaves the list empty.
    if (file.open(QIODevice::ReadOnly))
        store->lines = ReadUserTagLines(SjisString(file.readAll().toStdString()));

    TFormVandrelMain* f = &form;
    auto* insert = new QAction(QStringLiteral("挿入(&I)"), &form);
    insert->setObjectName(QStringLiteral("ActUserTagInsert"));
    QObject::connect(insert, &QAction::triggered, &form, [f] { InsertUserTag(*f, selectedTag(*f)); });
    auto* list = new QAction(QStringLiteral("ショートカット キー一覧(&L)..."), &form);
    list->setObjectName(QStringLiteral("ActHelpShortCutList"));
    QObject::connect(list, &QAction::triggered, &form, [f] { TFormShortcutView::ShowModeless(*f); });
    TIdleWork::Of(form).OnFreeShortcutView = [] { TFormShortcutView::FreeClosed(); };
    catalogue.RegisterActions({insert, list});
    catalogue.RegisterMenuFiller(kMenuName, [f](QMenu*) { BuildUserTagMenu(*f); });

    if (TSideBar* bar = TSideBar::Of(&form)) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tools = new QToolBar(page);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addAction(insert);
        auto* list = new QListWidget(page);
        list->setObjectName(kListName);
        layout->addWidget(tools);
        layout->addWidget(list);
        InstallListKeys(list, insert, true);
        QObject::connect(list, &QListWidget::itemDoubleClicked, insert, [insert] { insert->trigger(); });
        QObject::connect(list, &QListWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
        bar->SetPageContents(spUserTag, page);
    }
    BuildUserTagMenu(form);

    TCommandStates::Of(&form).Register({
        {{"ActUserTagInsert"}, TCommandStateKind::Enabled,
         [f](const TCommandContext& c) { return c.editor && selectedTag(*f) >= 0; }},
    });
    TCommandStates::Of(&form).Invalidate();
}
