/*
 * Fills a two-column table with keys and what they run, read afresh from the command catalogue and
 * the user tag lines on each RefreshList. One static pointer names the current list, and the
 * static methods work through it. Closing the modeless list only marks it and raises a flag for
 * the idle step; FreeClosed, also run by the next ShowModeless, then deletes it. A modal run puts
 * its own list in the pointer and hands back the earlier one when it ends.
 */
#include "frame/usertags/formshortcutview.h"

#include "foundation/messages.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/chrome/idlework.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/usertags/usertags.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A QPointer, so it turns null by itself when the list is destroyed along with its owner window.
QPointer<TFormShortcutView> g_view;

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// The action is looked up first, so an id that has a listed caption but no action still gives an
// empty hint.
QString CommandShortHint(TFormVandrelMain& form, int id)
{
    const TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form);
    QAction* action = catalogue ? catalogue->GetActionById(id) : nullptr;
    if (!action)
        return {};
    const QString listed = commands::CatalogueEntry(id).caption;
    if (!listed.isEmpty())
        return listed;
    return PlainCaption(action->text());
}

// Without a catalogue no key counts as fixed. The user tag dialog stays open when this returns
// true.
bool RefuseFixedKey(TFormVandrelMain& form, const QKeySequence& key, QWidget* owner)
{
    const TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form);
    const QAction* holder = catalogue ? catalogue->FixedKeyAction(key) : nullptr;
    if (!holder)
        return false;
    MessageBeep(MB_ICONWARNING);
    MessageDlg(QStringLiteral("キー %1 は\r\n\r\nコマンド '%2' のキーで、解除できません。\r\n\r\n別のキーを選んでください。")
                   .arg(ShortcutToText(key), PlainCaption(holder->text())),
               mtWarning, mbOK, owner);
    return true;
}

QString PlainCaption(const QString& caption)
{
    // Dots go only at the very end, and a lone ampersand goes in the next step: "開く(&O)..."
    // becomes "開く", "&Open..." becomes "Open".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[^)]\\)|\\.\\.\\.$"));
    QString plain = caption;
    plain.remove(mnemonic);
    plain.remove(u'&');
    return plain.trimmed();
}

TFormShortcutView::TFormShortcutView(QWidget* owner, TFormVandrelMain& form) : QDialog(owner), m_form(form)
{
    setObjectName(QStringLiteral("FormShortcutView"));
    setWindowTitle(QStringLiteral("ショートカット キーの一覧"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->addWidget(new QLabel(QStringLiteral("表示対象 : "), bar));
    RadioButtonAll = new QRadioButton(QStringLiteral("すべて(&A)"), bar);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    RadioButtonCommand = new QRadioButton(QStringLiteral("コマンド(&C)"), bar);
    RadioButtonCommand->setObjectName(QStringLiteral("RadioButtonCommand"));
    RadioButtonUserTag = new QRadioButton(QStringLiteral("登録タグ(&U)"), bar);
    RadioButtonUserTag->setObjectName(QStringLiteral("RadioButtonUserTag"));
    // The signal has to be clicked, which setChecked does not emit: the setChecked below runs
    // while ListView is still null, and a refill at that point would use it.
    for (QRadioButton* r : { RadioButtonAll, RadioButtonCommand, RadioButtonUserTag }) {
        bar->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &TFormShortcutView::RefreshList);
    }
    RadioButtonAll->setChecked(true);
    layout->addWidget(bar);

    ListView = new QTableWidget(0, 2, this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setHorizontalHeaderLabels({ QStringLiteral("キー"), QStringLiteral("コマンド") });
    ListView->setShowGrid(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->verticalHeader()->hide();
    ListView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ListView->horizontalHeader()->setHighlightSections(false);
    ListView->horizontalHeader()->setStretchLastSection(true);
    ListView->setColumnWidth(0, 100);
    ListView->setColumnWidth(1, 200);
    layout->addWidget(ListView);
    resize(390, 420);
    RefreshList();
}

TFormShortcutView::~TFormShortcutView() = default;

TFormShortcutView* TFormShortcutView::Instance()
{
    return g_view.data();
}

void TFormShortcutView::RefreshList()
{
    // Sorting stays off while rows are added. With it on, setting the key cell could move the new
    // row at once, and the command cell would then land in another row.
    ListView->setSortingEnabled(false);
    ListView->setRowCount(0);
    auto addRow = [this](const QString& key, const QString& what) {
        const int row = ListView->rowCount();
        ListView->insertRow(row);
        ListView->setItem(row, 0, cell(key));
        ListView->setItem(row, 1, cell(what));
    };
    if (!RadioButtonUserTag->isChecked()) {
        if (const TCommandCatalogue* catalogue = TCommandCatalogue::Of(&m_form)) {
            for (int id = 0; id < commands::kCommandSlots - 1; ++id) {
                // A stored value of 0 means that the command has no key.
                const commands::StoredShortcut key = catalogue->ShortcutTable[std::size_t(id)];
                if (key != 0)
                    addRow(ShortcutToText(commands::KeyFromStored(key)), CommandShortHint(m_form, id));
            }
        }
    }
    if (!RadioButtonCommand->isChecked()) {
        const QString separator = QString::fromUtf8(kSeparatorCaption);
        for (const SjisString& line : UserTagLines(m_form)) {
            const TUserTagHead head = DecodeUserTagHead(line);
            const QString name = cp932::toUnicode(head.Name);
            // Separators and tags without a key have nothing to list. The name is compared after
            // decoding, as the separator caption is Unicode here.
            if (head.ShortcutText.isEmpty() || name == separator)
                continue;
            // Shown as the commands' keys are, so that equal keys sort together.
            const QKeySequence key = TextToShortcut(head.ShortcutText);
            addRow(key.isEmpty() ? head.ShortcutText : ShortcutToText(key), QStringLiteral("登録タグ - ") + name);
        }
    }
    ListView->setSortingEnabled(true);
    // Each refill goes back to key order, whatever column was sorted before. Cells compare as
    // text, so F10 comes before F2.
    ListView->sortByColumn(0, Qt::AscendingOrder);
}

TFormShortcutView* TFormShortcutView::ShowModeless(TFormVandrelMain& form)
{
    // A list closed moments ago and not yet freed gives way to a fresh one.
    FreeClosed();
    if (!g_view) {
        auto* view = new TFormShortcutView(&form, form);
        view->m_modeless = true;
        g_view = view;
        // The reference is already set when show runs, so a throw must clear it and free the list
        // before it travels on.
        try {
            view->show();
        } catch (...) {
            g_view = nullptr;
            delete view;
            throw;
        }
    }
    g_view->raise();
    g_view->activateWindow();
    return g_view.data();
}

void TFormShortcutView::ShowModal(QWidget* owner, TFormVandrelMain& form)
{
    const QPointer<TFormShortcutView> before = g_view;
    auto* view = new TFormShortcutView(owner, form);
    g_view = view;
    // The destructor also runs when exec throws, so the reference never stays on a freed list. The
    // earlier list is held by a QPointer: if it is destroyed during the modal run, null is put
    // back.
    struct Restore {
        TFormShortcutView* view;
        QPointer<TFormShortcutView> before;
        ~Restore()
        {
            g_view = before;
            delete view;
        }
    } restore { view, before };
    view->exec();
}

void TFormShortcutView::RefreshInstance()
{
    if (g_view)
        g_view->RefreshList();
}

void TFormShortcutView::FreeClosed()
{
    // A modal list never has m_modeless set, so it is left for ShowModal to delete.
    if (g_view && g_view->m_modeless && g_view->m_closed) {
        delete g_view.data();
        g_view = nullptr;
    }
}

void TFormShortcutView::closeEvent(QCloseEvent* e)
{
    closed();
    QDialog::closeEvent(e);
}

// Escape arrives here without a close event, while the title bar's close button goes through
// closeEvent, so both report to closed.
void TFormShortcutView::done(int r)
{
    closed();
    QDialog::done(r);
}

void TFormShortcutView::closed()
{
    // One closing can pass through both closeEvent and done; m_closed lets only the first count.
    // The list is not deleted here because its own event handler is still running.
    if (!m_modeless || m_closed)
        return;
    m_closed = true;
    TIdleWork::Of(m_form).FreeShortcutViewOnIdle = true;
}
