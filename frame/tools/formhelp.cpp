/*
 * Shows help pages in a single modeless window and generates two of them from live program data.
 * ShowPage checks that the file exists, makes the window if there is none and hands the address to
 * its browser. The browser then asks loadResource for the content, where the two generated names
 * are answered with fresh HTML and other requests go to QTextBrowser. The window deletes itself
 * when closed, and the guarded pointer g_help then becomes null, so the next ShowPage makes a new
 * one.
 */
#include "frame/tools/formhelp.h"

#include "foundation/folders.h"
#include "foundation/messages.h"
#include "macros/macrohost.h"
#include "platform/sys/beep.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QPointer<TFormHelp> g_help;

// Turns a menu caption into HTML text: "ヘルプの目次(&H)" gives "ヘルプの目次", and "&OK" gives "OK". The
// bracketed key goes first, or "(H)" would be left over. Escaping comes last, because removing "&"
// afterwards would damage entities such as "&lt;".
QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    return caption.toHtmlEscaped();
}

// Writes one heading and table for the menu, then calls itself for the submenus. They are
// collected in subs and written after the table is closed, so that tables do not nest. Heading
// levels start at 2 and stop at 4 however deep the menus go.
void addMenu(QString& html, QMenu* menu, int level)
{
    html += QStringLiteral("<h%1>%2</h%1>\n<table border=\"1\" cellpadding=\"3\">\n").arg(std::min(level, 4)).arg(plain(menu->title()));
    QList<QMenu*> subs;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sub = a->menu()) {
            html += QStringLiteral("<tr><td>%1 ▸</td><td></td></tr>\n").arg(plain(sub->title()));
            subs << sub;
            continue;
        }
        // Both texts go into one arg call, so a "%2" inside a caption is not taken for a place
        // marker.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(plain(a->text()), a->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped());
    }
    html += QStringLiteral("</table>\n");
    for (QMenu* sub : subs)
        addMenu(html, sub, level + 1);
}

} // namespace

QString CommandsHelpPage(QMainWindow& window)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>メニューとコマンド</title></head><body>\n"
                                  "<p><a href=\"index.html\">目次</a></p><h1>メニューとコマンド</h1>\n"
                                  "<p>メニューの順にすべてのコマンドと、いま割り当てられているショートカット キーです。</p>\n");
    for (QAction* a : window.menuBar()->actions())
        if (QMenu* menu = a->menu(); menu && a->isVisible())
            addMenu(html, menu, 2);
    return html + QStringLiteral("</body></html>\n");
}

QString MacroObjectsHelpPage()
{
    int count = 0;
    const TMacroMember* members = MacroMembers(&count);
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>スクリプト オブジェクト</title></head><body>\n"
                                  "<p><a href=\"macrohelp.html\">カスタム マクロ ヘルプ</a></p><h1>スクリプト オブジェクト</h1>\n"
                                  "<p>オブジェクトは <code>new Editor()</code> のように作ります。省略した引数は \"\"、0、false になります。"
                                  "行番号とタブ番号は 1 から、キャレットの行と桁は 0 から数えます。</p>\n");
    auto kindName = [](char c) {
        switch (c) {
        case 's': return QStringLiteral("文字列");
        case 'i': return QStringLiteral("整数");
        case 'b': return QStringLiteral("真偽値");
        default: return QStringLiteral("数値");
        }
    };
    QString object;
    // A change of object name closes the previous table and opens a new one, so the members of an
    // object must stand next to each other in the array; otherwise it would get a second heading.
    for (int i = 0; i < count; ++i) {
        const TMacroMember& m = members[i];
        if (object != QLatin1String(m.object)) {
            if (!object.isEmpty())
                html += QStringLiteral("</table>\n");
            object = QLatin1String(m.object);
            html += QStringLiteral("<h2>%1</h2>\n<table border=\"1\" cellpadding=\"3\"><tr><th>メンバー</th><th>種類</th><th>型・引数</th></tr>\n").arg(object);
        }
        QString kind, args;
        if (m.kind == TMacroMemberKind::Method) {
            kind = QStringLiteral("メソッド");
            QStringList a;
            // args holds one type letter per parameter and ends at the null character. "si" with
            // needs 1 gives "(文字列, 整数) 必要な引数 1 個". A property uses just the first letter, as its
            // own type.
            for (int k = 0; m.args[k]; ++k)
                a << kindName(m.args[k]);
            args = QStringLiteral("(%1)").arg(a.join(QStringLiteral(", ")));
            if (m.needs > 0)
                args += QStringLiteral(" 必要な引数 %1 個").arg(m.needs);
        } else {
            kind = m.kind == TMacroMemberKind::ReadOnly ? QStringLiteral("プロパティ (読み取り専用)") : QStringLiteral("プロパティ");
            args = kindName(m.args[0]);
        }
        html += QStringLiteral("<tr><td><code>%1.%2</code></td><td>%3</td><td>%4</td></tr>\n").arg(object, QLatin1String(m.name), kind, args);
    }
    return html + QStringLiteral("</table></body></html>\n");
}

THelpBrowser::THelpBrowser(QMainWindow* window, QWidget* parent) : QTextBrowser(parent), m_window(window)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    // Only the file name is compared, so a link from any folder reaches the generated page. It is
    // built again on each load and therefore shows the shortcuts of that moment.
    if (type == QTextDocument::HtmlResource) {
        if (name.fileName() == QLatin1String("commands.html") && m_window)
            return CommandsHelpPage(*m_window);
        if (name.fileName() == QLatin1String("macroobjects.html"))
            return MacroObjectsHelpPage();
    }
    return QTextBrowser::loadResource(type, name);
}

TFormHelp::TFormHelp(QMainWindow* window) : QDialog(window)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Quorvane Creator ヘルプ"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Browser = new THelpBrowser(window, this);
    layout->addWidget(Browser);
    resize(720, 560);
}

TFormHelp* TFormHelp::Instance() { return g_help; }

bool TFormHelp::ShowPage(QMainWindow* window, const QString& page)
{
    const QString path = GetExeFolder() + QStringLiteral("help/") + page;
    if (!QFileInfo(path).isFile()) {
        sys::Beep();
        ShowMessage(QStringLiteral("ヘルプ ファイルが見つかりません。\n\n%1").arg(path), window);
        return false;
    }
    // The window passed here counts only when the help window is made; an open help window keeps
    // its first parent and command source.
    if (!g_help)
        g_help = new TFormHelp(window);
    g_help->Browser->setSearchPaths({ GetExeFolder() + QStringLiteral("help") });
    g_help->Browser->setSource(QUrl::fromLocalFile(path));
    g_help->show();
    g_help->raise();
    return true;
}
