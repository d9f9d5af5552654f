/*
 * Keeps the window's actions by object name and moves keys between them, the shortcut table and
 * its file. A command id leads to an action only through its name, so several ids can share one
 * action, and code that writes the table has to keep their slots alike. Actions are expected to be
 * registered before LoadShortcuts applies the table; those added to the window later are taken in
 * by eventFilter once WatchLateCommands has installed it. Actions and menus are held by weak
 * pointers, so one that is deleted reads as not registered.
 */
#include "frame/commands/commandcatalogue.h"

#include "frame/commands/imagelist.h"

#include <QAction>
#include <QActionEvent>
#include <QFileInfo>
#include <QSet>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

using namespace commands;

namespace {

const QString kObjectName = QStringLiteral("CommandCatalogue");
const char* const kPlainTip = "qcPlainToolTip";

// Rows that show another command than the one their id is bound to: the
// image of these actions is the one of the row that describes them.
struct DescribedBy {
    const char* action;
    int id;
};
const DescribedBy kDescribedBy[] = {
    { "ActTagMeta", 65 },
    { "ActTagHead", 67 },
    { "ActTagBody", 68 },
    { "ActEditFindMarkClear", 27 },
};

} // namespace

// The window owns the catalogue as its parent. The object name must be set, since Of searches by
// it, and the built-in bar lists stand until a profile is loaded.
TCommandCatalogue::TCommandCatalogue(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(kObjectName);
    Bars.SetDefaultToolbarItems();
}

TCommandCatalogue::~TCommandCatalogue() = default;

TCommandCatalogue* TCommandCatalogue::Of(const QWidget* window)
{
    // Direct children only: a catalogue belonging to a window nested inside this one is not taken
    // for its own.
    return window ? window->findChild<TCommandCatalogue*>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

ImageIndex TCommandCatalogue::ActionImage(const QString& name)
{
    // Built once, on the first call. The kDescribedBy rows go in first and the contains test keeps
    // them; among catalogue rows that share an action, the first one wins. A name found in neither
    // gives -1.
    static const QHash<QString, int> kImages = [] {
        QHash<QString, int> images;
        for (const DescribedBy& d : kDescribedBy)
            images.insert(QString::fromLatin1(d.action), CatalogueEntry(d.id).image.value);
        for (const CatalogueCommand& c : CatalogueCommands()) {
            const QString action = QString::fromLatin1(ActionNameOfId(c.id));
            if (!action.isEmpty() && !images.contains(action))
                images.insert(action, c.image.value);
        }
        return images;
    }();
    return ImageIndex { kImages.value(name, -1) };
}

void TCommandCatalogue::RegisterAction(QAction* action)
{
    if (!action || action->objectName().isEmpty())
        return;
    const QString name = action->objectName();
    // A second action with the same name takes the place of the first. The entry must exist before
    // addAction below, which sends ActionAdded at once: eventFilter then finds the name and does
    // not register the action again.
    m_actions.insert(name, action);
    // Only an action without a key is given one; a key set by its subsystem stays, along with its
    // context.
    if (action->shortcut().isEmpty()) {
        const QKeySequence key = LinuxDefaultShortcut(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
    if (action->icon().isNull()) {
        const ImageIndex image = ActionImage(name);
        if (image.value >= 0)
            action->setIcon(ImageListIcon(image));
    }
    // A tool tip that names its markup ("太字(B) - <B>") would be shown as
    // rich text and lose the tag: it is handed over escaped.
    const QString tip = action->toolTip();
    // The escaped text is itself rich text, so the property is what stops a second registration
    // from escaping it again. The pre style keeps the tip's spacing and stops it from wrapping.
    if (!action->property(kPlainTip).toBool() && Qt::mightBeRichText(tip)) {
        action->setToolTip(QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() + QStringLiteral("</p>"));
        action->setProperty(kPlainTip, true);
    }
    if (m_window && !m_window->actions().contains(action))
        m_window->addAction(action);
}

void TCommandCatalogue::RegisterActions(const QList<QAction*>& actions)
{
    for (QAction* a : actions)
        RegisterAction(a);
}

QAction* TCommandCatalogue::Action(const QString& name) const
{
    return m_actions.value(name).data();
}

QList<QAction*> TCommandCatalogue::Actions() const
{
    QList<QAction*> all;
    // The order is that of the hash, so callers cannot rely on it.
    for (const QPointer<QAction>& a : m_actions)
        if (a)
            all << a.data();
    return all;
}

QAction* TCommandCatalogue::GetActionById(int id) const
{
    const char* name = ActionNameOfId(id);
    // An id without an action has an empty name, not a null one, which is why the first character
    // is tested.
    return *name ? Action(QString::fromLatin1(name)) : nullptr;
}

QAction* TCommandCatalogue::ActionWithKey(const QKeySequence& key) const
{
    if (key.isEmpty())
        return nullptr;
    // Looks at all keys of an action, not just its first. The lowest id wins when two actions hold
    // the same key.
    for (int id = 0; id < kCommandSlots; ++id)
        if (QAction* a = GetActionById(id); a && a->shortcuts().contains(key))
            return a;
    return FixedKeyAction(key);
}

QAction* TCommandCatalogue::FixedKeyAction(const QKeySequence& key) const
{
    if (key.isEmpty())
        return nullptr;
    // Collected anew on each call, because registering an action can bind an id that had none
    // before. Ids without an action put a null into the set, which does no harm as null actions
    // are skipped below.
    QSet<QAction*> bound;
    for (int id = 0; id < kCommandSlots; ++id)
        bound.insert(GetActionById(id));
    for (const QPointer<QAction>& a : m_actions)
        if (a && !bound.contains(a.data()) && a->shortcuts().contains(key))
            return a.data();
    return nullptr;
}

void TCommandCatalogue::CaptureShortcuts()
{
    // Slots whose action is not registered keep their value, so keys of late commands are not
    // lost. Only an action's first key is stored.
    for (int id = 0; id < kCommandSlots; ++id)
        if (QAction* a = GetActionById(id))
            ShortcutTable[static_cast<std::size_t>(id)] = StoredFromKey(a->shortcut());
}

void TCommandCatalogue::ClearShortcuts()
{
    for (int id = 0; id < kCommandSlots; ++id)
        if (QAction* a = GetActionById(id))
            a->setShortcut(QKeySequence());
}

void TCommandCatalogue::RestoreShortcuts()
{
    // When two slots share an action the later one is applied last and stays.
    for (int id = 0; id < kCommandSlots; ++id)
        if (QAction* a = GetActionById(id))
            a->setShortcut(KeyFromStored(ShortcutTable[static_cast<std::size_t>(id)]));
    emit ShortcutsApplied();
}

void TCommandCatalogue::SetShortcut(int id, StoredShortcut shortcut)
{
    QAction* target = GetActionById(id);
    if (!target)
        return;
    // Changes the table alone; the action gets the key at the next RestoreShortcuts. An id without
    // a registered action leaves both the table and the broken file's protection as they were.
    for (int other = 0; other < kCommandSlots; ++other)
        if (GetActionById(other) == target)
            ShortcutTable[static_cast<std::size_t>(other)] = shortcut;
    m_keepBrokenFile = false;
}

bool TCommandCatalogue::LoadShortcuts(const QString& profileFolder)
{
    // Set even when loading fails, since the table then holds the captured keys and late commands
    // are to be matched against it all the same.
    m_shortcutsLoaded = true;
    const QString path = ShortcutFilePath(profileFolder);
    m_keepBrokenFile = false;
    if (LoadShortcutFile(path, ShortcutTable)) {
        // Two ids of one command: the later slot is the key it gets, and the
        // table says so for both. Other slots keep what the file holds.
        QHash<QAction*, int> lastId;
        // Ids rise, so each insert overwrites the one before and the highest id remains: for 27
        // and 279 that is 279, and slot 27 then takes the value of slot 279.
        for (int id = 0; id < kCommandSlots; ++id)
            if (QAction* a = GetActionById(id))
                lastId.insert(a, id);
        for (int id = 0; id < kCommandSlots; ++id)
            if (QAction* a = GetActionById(id))
                ShortcutTable[static_cast<std::size_t>(id)] = ShortcutTable[static_cast<std::size_t>(lastId.value(a))];
        RestoreShortcuts();
        return true;
    }
    // Loading failed, so a file that exists is unreadable and is kept; a missing one may be
    // created at exit.
    m_keepBrokenFile = QFileInfo::exists(path);
    CaptureShortcuts();
    emit ShortcutsApplied();
    return false;
}

bool TCommandCatalogue::SaveShortcuts(const QString& profileFolder) const
{
    if (m_keepBrokenFile)
        return false;
    return SaveShortcutFile(ShortcutFilePath(profileFolder), ShortcutTable);
}

void TCommandCatalogue::SaveAtExit(TIniGT& iniFree, const QString& profileFolder)
{
    Bars.SaveToolbarCustomization(iniFree, profileFolder);
    // The hook may be unset, and calling an empty std::function would throw.
    if (OnSaveBarPositions)
        OnSaveBarPositions(profileFolder);
    SaveShortcuts(profileFolder);
}

void TCommandCatalogue::RegisterMenuFiller(const QString& menu, MenuFiller fill)
{
    m_fillers.insert(menu, std::move(fill));
}

void TCommandCatalogue::RegisterMenu(QMenu* menu)
{
    if (menu && !menu->objectName().isEmpty())
        m_menus.insert(menu->objectName(), menu);
}

QMenu* TCommandCatalogue::Menu(const QString& name) const
{
    return m_menus.value(name).data();
}

void TCommandCatalogue::WatchLateCommands(std::function<void()> rebuild)
{
    m_rebuild = std::move(rebuild);
    if (m_window)
        m_window->installEventFilter(this);
}

bool TCommandCatalogue::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::ActionAdded) {
        QAction* action = static_cast<QActionEvent*>(event)->action();
        const QString name = action->objectName();
        // A name whose action was deleted counts as free, so a command created again is taken in
        // too.
        if (name.startsWith(QLatin1String("Act")) && !m_actions.value(name)) {
            RegisterAction(action);
            // Its key: the stored one when the table holds one, else its own.
            if (m_shortcutsLoaded) {
                // All ids are walked, without stopping at the first match, because each slot of
                // the action needs its value. Before LoadShortcuts this is skipped; that call sets
                // the keys later.
                for (int id = 0; id < kCommandSlots; ++id) {
                    if (GetActionById(id) != action)
                        continue;
                    StoredShortcut& slot = ShortcutTable[static_cast<std::size_t>(id)];
                    if (slot)
                        action->setShortcut(KeyFromStored(slot));
                    else
                        slot = StoredFromKey(action->shortcut());
                }
            }
            if (!action->shortcut().isEmpty())
                emit ShortcutsApplied();
            if (m_rebuild && !m_rebuildDue) {
                // Many actions added in one go cause one rebuild, run when control is back in the
                // event loop. The flag is cleared before m_rebuild is called, so actions added
                // during the rebuild can ask for another. With this as the context object, the
                // timer does not fire after the catalogue is destroyed.
                m_rebuildDue = true;
                QTimer::singleShot(0, this, [this] {
                    m_rebuildDue = false;
                    m_rebuild();
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
