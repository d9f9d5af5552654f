/*
 * Runs script files on one QJSEngine that lives as long as the manager, lists them in a menu and a
 * tree, and shows their output in a docked memo. BuildMacroList walks the folder and gives each
 * file an index in MacroPaths, which menu actions and tree items carry back to RunMacro and
 * EditMacro. RunText evaluates a script on the calling thread and returns when it has ended.
 * Meanwhile a second thread in watch() follows the bridge's Heartbeat and interrupts the engine
 * when it stands still; the two threads share m_watching and m_quit under m_mutex, and m_wake
 * announces their changes.
 */
#include "macros/macromanager.h"

#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "foundation/mainform.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kRootImage = 239;
constexpr int kFolderImage = 18;
constexpr int kMacroImage = 245;
// The top folder has depth 0. A folder at depth 32 still lists its own files but no further
// subfolders, which bounds the recursion of addMacroFolder.
constexpr int kMaxFolderDepth = 32;
// The prelude is evaluated under this name, and RunText compares the end of stack frames with it
// to skip the wrappers; both uses must keep the same string.
const QString kPreludeName = QStringLiteral("qc-host-prelude");

// Closes the window once the running script has ended.
class CloseGuard : public QObject {
public:
    CloseGuard(TMacroManager& manager, QWidget* window) : QObject(&manager), m_manager(manager), m_window(window)
    {
        window->installEventFilter(this);
    }
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window cannot go away under a running script: the script is
        // stopped and the window closes when it has ended.
        if (watched == m_window && event->type() == QEvent::Close && m_manager.Running()) {
            // ignore() tells the window that its close was refused, and returning true keeps the
            // event from the window's own handler.
            event->ignore();
            m_manager.CloseAfterRun();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMacroManager& m_manager;
    QWidget* m_window;
};

} // namespace

TMacroManager::TMacroManager(IMainForm& form, QObject* parent) : QObject(parent), m_form(form)
{
    setObjectName(QStringLiteral("MacroManager"));
    m_engine = std::make_unique<QJSEngine>();
    m_engine->installExtensions(QJSEngine::GarbageCollectionExtension);
    // The bridge keeps a reference to m_services, so the functions filled in further down, or
    // later through Services(), reach it without another call.
    m_bridge = new TMacroHostBridge(*m_engine, form, m_services, this);
    m_bridge->OnStdout = [this](const QString& t) { StdoutHandler(t); };
    m_bridge->OnStderr = [this](const QString& t) { StderrHandler(t); };
    m_engine->globalObject().setProperty(QStringLiteral("__host"), m_engine->newQObject(m_bridge));
    // The manager is the bridge's parent and deletes it; without this the engine's garbage
    // collector could count the object as its own.
    QJSEngine::setObjectOwnership(m_bridge, QJSEngine::CppOwnership);
    // Evaluated once into the global object, which all later scripts share. Globals that a script
    // leaves behind are therefore still there in the next run.
    const QJSValue prelude = m_engine->evaluate(MacroHostPrelude(), kPreludeName);
    Q_ASSERT(!prelude.isError());

    m_tree = new QStandardItemModel(this);

    // The output panel: a read-only memo in a dock at the bottom, hidden.
    QWidget* window = form.Window();
    m_panel = new QDockWidget(QStringLiteral("アウトプット"), window);
    m_panel->setObjectName(QStringLiteral("DockPanelOutput"));
    auto* memo = new QPlainTextEdit(m_panel);
    memo->setObjectName(QStringLiteral("MemoOutput"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_panel->setWidget(memo);
    m_panel->resize(200, 200);
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    m_panel->hide();
    m_panel->toggleViewAction()->setObjectName(QStringLiteral("MenuViewOutputBar"));
    SetOutputMemo(memo);
    m_services.outputVisible = [this] { return m_panel->isVisible(); };
    m_services.setOutputVisible = [this](bool on) { m_panel->setVisible(on); };
    m_services.clearOutput = [this] {
        if (OutputMemo)
            OutputMemo->clear();
    };
    if (window)
        new CloseGuard(*this, window);

    // Started last, because watch() uses m_bridge and m_engine from its own thread.
    m_watchdog = std::thread([this] { watch(); });
}

TMacroManager::~TMacroManager()
{
    if (m_panel && !m_panel->parent())
        delete m_panel;
    {
        // Set under the mutex, so that watch() cannot test its condition, miss this change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    // The thread uses the engine, the bridge and the mutex, so it must have ended before the
    // members are destroyed.
    if (m_watchdog.joinable())
        m_watchdog.join();
}

QIcon TMacroManager::icon(int image) const { return ImageIcon ? ImageIcon(image) : QIcon(); }

// ---- the list ----

void TMacroManager::BuildMacroList()
{
    // Further calls do nothing until ClearMacroList resets the flag.
    if (ListBuilt)
        return;
    ListBuilt = true;
    const QString folder = GetProfileFolder() + QStringLiteral("CustomMacros");
    QDir().mkpath(folder);
    m_tree->clear();
    auto* root = new QStandardItem(icon(kRootImage), QStringLiteral("マクロ"));
    root->setData(-1, kMacroDataRole);
    root->setData(kRootImage, kMacroImageRole);
    root->setEditable(false);
    m_tree->appendRow(root);
    if (m_menu) {
        QAction* separator = m_menu->addSeparator();
        m_menuItems << separator;
    }
    addMacroFolder(folder, m_menu, root, 0);
}

// Adds one folder to the tree below node and, when menu is not null, to that menu as well, then
// calls itself for the subfolders. A null menu is passed down, so the tree alone is built.
void TMacroManager::addMacroFolder(const QString& folder, QMenu* menu, QStandardItem* node, int depth)
{
    auto addToMenu = [&](QAction* a) {
        if (!menu)
            return;
        menu->addAction(a);
        // Just the actions placed directly in m_menu are recorded, since ClearMacroList takes
        // items out of that menu alone.
        if (menu == m_menu)
            m_menuItems << a;
    };
    // A single & in a menu text marks a shortcut letter: "R&D" becomes "R&&D" and is shown as
    // "R&D".
    auto caption = [](QString s) { return s.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    const QDir dir(folder);
    bool any = false;
    // Subfolders first, as the folder lists them; links are not followed, so
    // that a link to a parent cannot make the list endless.
    if (depth < kMaxFolderDepth) {
        for (const QFileInfo& sub :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted)) {
            any = true;
            QMenu* subMenu = nullptr;
            if (menu) {
                subMenu = new QMenu(caption(sub.fileName()), m_menu ? m_menu.data() : nullptr);
                subMenu->setIcon(icon(kFolderImage));
                addToMenu(subMenu->menuAction());
            }
            auto* item = new QStandardItem(icon(kFolderImage), sub.fileName());
            item->setData(-1, kMacroDataRole);
            item->setData(kFolderImage, kMacroImageRole);
            item->setEditable(false);
            node->appendRow(item);
            addMacroFolder(sub.filePath(), subMenu, item, depth + 1);
        }
    }
    QStringList files;
    for (const QFileInfo& f : dir.entryInfoList({ QStringLiteral("*.dms") }, QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (f.isFile())
            files << f.filePath();
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // The sort ignores case but this comparison does not, so "A.dms" and "a.dms" both stay in the
    // list.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const QString& path : files) {
        any = true;
        // Numbers run on through all folders. With three paths collected so far the next file gets
        // index 3: its action carries 3 and its tree item 4.
        const int index = static_cast<int>(MacroPaths.size());
        MacroPaths << path;
        const QString name = QFileInfo(path).completeBaseName();
        if (menu) {
            auto* a = new QAction(icon(kMacroImage), caption(name), menu);
            a->setData(index);
            connect(a, &QAction::triggered, this, [this, index] { RunMacro(index); });
            addToMenu(a);
        }
        auto* item = new QStandardItem(icon(kMacroImage), name);
        item->setData(index + 1, kMacroDataRole);
        item->setData(kMacroImage, kMacroImageRole);
        item->setEditable(false);
        node->appendRow(item);
    }
    if (!any && menu) {
        auto* none = new QAction(QStringLiteral("(なし)"), menu);
        none->setEnabled(false);
        addToMenu(none);
    }
}

void TMacroManager::ClearMacroList()
{
    // The pointers are guarded, so an action that was deleted in the meantime reads as null and is
    // skipped.
    for (const QPointer<QAction>& a : m_menuItems) {
        if (!a)
            continue;
        if (m_menu)
            m_menu->removeAction(a);
        if (QMenu* sub = a->menu())
            sub->deleteLater();
        else if (a->parent() == m_menu)
            a->deleteLater();
    }
    m_menuItems.clear();
    MacroPaths.clear();
    // The tree keeps its items until BuildMacroList clears it. Their indexes are out of range by
    // then, and RunMacro and EditMacro ignore them.
    ListBuilt = false;
}

// ---- running ----

QString TMacroManager::ReadMacroFile(const QString& path, bool* ok)
{
    *ok = false;
    // ok is still false at each early return, which tells an unreadable file from an empty one:
    // both give an empty string.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    *ok = f.error() == QFileDevice::NoError;
    return DecodeSettingsText(bytes);
}

void TMacroManager::RunMacro(int index)
{
    if (index < 0 || index >= MacroPaths.size())
        return;
    RunFile(MacroPaths[index]);
}

void TMacroManager::EditMacro(int index)
{
    if (index < 0 || index >= MacroPaths.size())
        return;
    m_form.OpenFile(MacroPaths[index], false);
}

void TMacroManager::RunFile(const QString& path)
{
    bool ok = false;
    const QString text = ReadMacroFile(path, &ok);
    if (!ok) {
        CurrentMacroPath = path;
        StderrHandler(QStringLiteral("%1: ファイルを読み込めません\r\n").arg(path));
        return;
    }
    RunText(text, path);
}

void TMacroManager::RunText(const QString& text, const QString& path)
{
    if (m_running) {
        // One script at a time: a second start while one runs is refused.
        sys::Beep();
        return;
    }
    CurrentMacroPath = path;
    m_bridge->MacroPath = path;
    m_running = true;
    emit runningChanged(true);
    // An interrupt left set would end the new script at once.
    m_engine->setInterrupted(false);
    m_timedOut = false;
    m_bridge->StartRun();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watching = true;
    }
    m_wake.notify_all();
    QStringList trace;
    const QJSValue result = m_engine->evaluate(text, path.isEmpty() ? QStringLiteral("(無題)") : path, 1, &trace);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The watchdog tests m_watching and interrupts under this same mutex. Past this block it
        // can no longer interrupt, so the state read below is final.
        m_watching = false;
    }
    m_wake.notify_all();
    const bool interrupted = m_engine->isInterrupted();
    m_engine->setInterrupted(false);
    m_running = false;
    emit runningChanged(false);

    const QString name = path.isEmpty() ? QStringLiteral("(無題)") : QFileInfo(path).fileName();
    if (interrupted && m_closeAfterRun) {
        // Ended for the window's close: nothing to tell.
    } else if (interrupted) {
        // The limit is shown in seconds: 10000 ms gives 10.
        StderrHandler(m_timedOut ? QStringLiteral("%1: %2 秒の間応答がないため、マクロを中止しました\r\n")
                                       .arg(name)
                                       .arg(UnresponsiveLimitMs / 1000.0)
                                 : QStringLiteral("%1: マクロを中止しました\r\n").arg(name));
    } else if (result.isError() || !trace.isEmpty()) {
        // The line of the script itself, also for an error a host object
        // raised from inside its wrapper.
        int line = result.property(QStringLiteral("lineNumber")).toInt();
        for (const QString& frame : trace) {
            // function:line:column:file
            const QStringList parts = frame.split(QLatin1Char(':'));
            if (parts.size() >= 4 && !frame.endsWith(kPreludeName)) {
                line = parts[1].toInt();
                break;
            }
        }
        // A script can throw any value. An Error gives "TypeError: ..." from its name and message,
        // while a thrown string has neither and is shown as it is.
        const QString message = result.isError()
                                    ? result.property(QStringLiteral("name")).toString() + QStringLiteral(": ")
                                          + result.property(QStringLiteral("message")).toString()
                                    : result.toString();
        StderrHandler(QStringLiteral("%1(%2): %3\r\n").arg(name).arg(line).arg(message));
    }
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        // Closing from the event loop lets RunText and its callers return first. With the window
        // as context the call is dropped if the window is gone by then.
        if (QWidget* window = m_form.Window())
            QTimer::singleShot(0, window, [window] { window->close(); });
    }
}

void TMacroManager::CloseAfterRun()
{
    m_closeAfterRun = true;
    StopMacro();
}

void TMacroManager::StopMacro()
{
    if (m_running)
        m_engine->setInterrupted(true);
}

void TMacroManager::watch()
{
    using namespace std::chrono;
    // The lock is held except inside the waits, so both flags stay unchanged between one wait and
    // the next.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        m_wake.wait(lock, [this] { return m_quit || m_watching; });
        unsigned last = m_bridge->Heartbeat.load();
        auto changed = steady_clock::now();
        while (m_watching && !m_quit) {
            m_wake.wait_for(lock, milliseconds(20));
            const unsigned now = m_bridge->Heartbeat.load();
            if (now != last) {
                last = now;
                changed = steady_clock::now();
            } else if (m_watching && steady_clock::now() - changed >= milliseconds(UnresponsiveLimitMs)) {
                // The script has not come back to the program: it is stopped.
                m_timedOut = true;
                m_engine->setInterrupted(true);
                // Waits for the run to end, so that one stall gives one interrupt.
                m_wake.wait(lock, [this] { return m_quit || !m_watching; });
            }
        }
    }
}

// ---- output ----

void TMacroManager::append(const QString& text)
{
    if (!OutputMemo)
        return;
    QTextCursor c = OutputMemo->textCursor();
    // Output goes to the end wherever the user has put the cursor or a selection in the memo.
    c.movePosition(QTextCursor::End);
    // The memo keeps line breaks as the script wrote them (CR LF as one break).
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.insertText(t);
    OutputMemo->setTextCursor(c);
}

void TMacroManager::StdoutHandler(const QString& text) { append(text); }

void TMacroManager::StderrHandler(const QString& text)
{
    // Error text brings the panel up; ordinary output leaves a hidden panel hidden.
    if (m_panel)
        m_panel->show();
    append(text);
}
