/*
 * Edits comma-separated font lists in three columns: the chosen fonts, the installed fonts and the
 * saved lists. A name goes from the installed fonts into the edit field and from there to the
 * chosen fonts, which can be added to the saved lists or replace an entry; picking a saved entry
 * loads it back. The saved lists end with the NewEntry placeholder, and the row arithmetic keeps
 * it last. Edits to them stay in the widget until OK writes them to FontLists and disk. While
 * m_filling is set, row changes made by code do not act as the user's picks.
 */
#include "tagdialogs/pickers/formfontselect.h"

#include "foundation/mainform.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/pickers.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QToolButton* toolButton(const char* name, const QString& caption)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    return b;
}

QPushButton* pushButton(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // No button may become the default just by having focus; Enter is left to ButtonOK, which is
    // made the default explicitly.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormFontSelect::TFormFontSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , InstalledFonts(QFontDatabase::families())
{
    // The window is frameless, so there is no title bar to drag. The panel and labels take that
    // part through eventFilter.
    setObjectName(QStringLiteral("FormFontSelect"));
    setWindowTitle(QStringLiteral("フォントの選択"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel = new QFrame;
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::WinPanel);
    Panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(Panel);

    auto* root = new QVBoxLayout(Panel);
    auto* title = new QLabel(QStringLiteral("フォントの選択"));
    title->setObjectName(QStringLiteral("LabelTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    root->addWidget(title);

    auto* columns = new QHBoxLayout;
    root->addLayout(columns, 1);

    // The chosen fonts.
    auto* chosen = new QVBoxLayout;
    auto* labelSel = new QLabel(QStringLiteral("選択したフォント(&S):"));
    ListSelFont = new QListWidget;
    ListSelFont->setObjectName(QStringLiteral("ListSelFont"));
    labelSel->setBuddy(ListSelFont);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    ToolbarListUpAdd = toolButton("ToolbarListUpAdd", QStringLiteral("追加"));
    ToolbarListDel = toolButton("ToolbarListDel", QStringLiteral("削除"));
    ToolbarListUp = toolButton("ToolbarListUp", QStringLiteral("上へ"));
    ToolbarListDown = toolButton("ToolbarListDown", QStringLiteral("下へ"));
    for (QToolButton* b : { ToolbarListUpAdd, ToolbarListDel, ToolbarListUp, ToolbarListDown })
        bar->addWidget(b);
    bar->addStretch();
    chosen->addWidget(labelSel);
    chosen->addLayout(bar);
    chosen->addWidget(ListSelFont, 1);
    columns->addLayout(chosen, 1);

    // The installed fonts.
    auto* installed = new QVBoxLayout;
    auto* labelAll = new QLabel(QStringLiteral("選択可能なフォント(&A):"));
    EditFontName = new QLineEdit;
    EditFontName->setObjectName(QStringLiteral("EditFontName"));
    labelAll->setBuddy(EditFontName);
    ListFontName = new QListWidget;
    ListFontName->setObjectName(QStringLiteral("ListFontName"));
    installed->addWidget(labelAll);
    installed->addWidget(EditFontName);
    installed->addWidget(ListFontName, 1);
    columns->addLayout(installed, 1);

    // The saved lists.
    auto* saved = new QVBoxLayout;
    auto* labelLists = new QLabel(QStringLiteral("フォントリスト(&L):"));
    ListFontList = new QListWidget;
    ListFontList->setObjectName(QStringLiteral("ListFontList"));
    labelLists->setBuddy(ListFontList);
    auto* savedButtons = new QGridLayout;
    ButtonFontNameUp = pushButton("ButtonFontNameUp", QStringLiteral("上へ"));
    ButtonFontNameDown = pushButton("ButtonFontNameDown", QStringLiteral("下へ"));
    ButtonFontNameDel = pushButton("ButtonFontNameDel", QStringLiteral("削除"));
    ButtonFontNameAdd = pushButton("ButtonFontNameAdd", QStringLiteral("追加"));
    ButtonFontNameRep = pushButton("ButtonFontNameRep", QStringLiteral("置換"));
    savedButtons->addWidget(ButtonFontNameAdd, 0, 0);
    savedButtons->addWidget(ButtonFontNameRep, 0, 1);
    savedButtons->addWidget(ButtonFontNameDel, 0, 2);
    savedButtons->addWidget(ButtonFontNameUp, 1, 0);
    savedButtons->addWidget(ButtonFontNameDown, 1, 1);
    saved->addWidget(labelLists);
    saved->addWidget(ListFontList, 1);
    saved->addLayout(savedButtons);
    columns->addLayout(saved, 2);

    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    ButtonOK = pushButton("ButtonOK", QStringLiteral("&OK"));
    ButtonOK->setDefault(true);
    ButtonCancel = pushButton("ButtonCancel", QStringLiteral("キャンセル"));
    okRow->addWidget(ButtonOK);
    okRow->addWidget(ButtonCancel);
    root->addLayout(okRow);

    // Dragged by its panel and labels.
    for (QWidget* w : { static_cast<QWidget*>(Panel), static_cast<QWidget*>(title), static_cast<QWidget*>(labelSel),
             static_cast<QWidget*>(labelAll), static_cast<QWidget*>(labelLists) })
        w->installEventFilter(this);

    resize(640, 360);

    connect(ToolbarListUpAdd, &QToolButton::clicked, this, [this] { ToolbarListUpAddClick(); });
    connect(ToolbarListDel, &QToolButton::clicked, this, [this] { ToolbarListDelClick(); });
    connect(ToolbarListUp, &QToolButton::clicked, this, [this] { ToolbarListUpClick(); });
    connect(ToolbarListDown, &QToolButton::clicked, this, [this] { ToolbarListDownClick(); });
    // The double-clicked name is copied to the edit field first, because ToolbarListUpAddClick
    // takes its name from there.
    connect(ListFontName, &QListWidget::itemDoubleClicked, this, [this] {
        ListFontNameClick();
        ToolbarListUpAddClick();
    });
    // FormShow selects the first font while it fills the list; without the test that would write a
    // name into the edit field that nobody picked.
    connect(ListFontName, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListFontNameClick();
    });
    // A click on the row that is already current changes no row: take it too.
    connect(ListFontName, &QListWidget::itemClicked, this, [this] { ListFontNameClick(); });
    // Clicking the entry that is already current loads it again, which brings its fonts back after
    // the chosen list was edited.
    connect(ListFontList, &QListWidget::itemClicked, this, [this] { ListFontListClick(); });
    connect(ListSelFont, &QListWidget::itemDoubleClicked, this, [this] { ToolbarListDelClick(); });
    connect(ListSelFont, &QListWidget::currentRowChanged, this, [this] { RefreshEnabled(); });
    // Adding, deleting and moving entries change the current row too. Without the test each of
    // them would replace the chosen fonts with the contents of an entry.
    connect(ListFontList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ListFontListClick();
    });
    connect(EditFontName, &QLineEdit::textChanged, this, [this] { RefreshEnabled(); });
    connect(ButtonFontNameAdd, &QPushButton::clicked, this, [this] { ButtonFontNameAddClick(); });
    connect(ButtonFontNameRep, &QPushButton::clicked, this, [this] { ButtonFontNameRepClick(); });
    connect(ButtonFontNameDel, &QPushButton::clicked, this, [this] { ButtonFontNameDelClick(); });
    connect(ButtonFontNameUp, &QPushButton::clicked, this, [this] { ButtonFontNameUpClick(); });
    connect(ButtonFontNameDown, &QPushButton::clicked, this, [this] { ButtonFontNameDownClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    RefreshEnabled();
}

// Turns a comma list into the rows of the chosen fonts, replacing what was there. Quotes are
// dropped and names trimmed, so "MS Gothic", Arial with its quotes gives the two rows MS Gothic
// and Arial.
void TFormFontSelect::SetNewList(const QString& commaList)
{
    QString text = commaList;
    text.remove(QLatin1Char('"'));
    text = text.trimmed();
    ListSelFont->clear();
    // Splitting an empty text yields one empty name, not none, so it is tested first. The
    // placeholder counts as an empty list as well.
    if (!text.isEmpty() && text != NewEntry()) {
        for (const QString& name : text.split(QLatin1Char(',')))
            ListSelFont->addItem(name.trimmed());
    }
    RefreshEnabled();
}

// Brings a comma list into the stored form, without quotes and with one space after each comma.
// Removing the space first keeps it from doubling: "A, B,C" becomes "A,B,C" and then "A, B, C".
QString TFormFontSelect::GetList(const QString& commaText)
{
    QString text = commaText;
    text.remove(QLatin1Char('"'));
    text.replace(QStringLiteral(", "), QStringLiteral(","));
    text.replace(QStringLiteral(","), QStringLiteral(", "));
    return text;
}

QStringList TFormFontSelect::ChosenFonts() const
{
    QStringList out;
    for (int i = 0; i < ListSelFont->count(); ++i)
        out << ListSelFont->item(i)->text();
    return out;
}

QString TFormFontSelect::ChosenCommaText() const
{
    // Names hold neither commas nor double quotes (they are replaced when
    // added), so a plain join is the comma text.
    return ChosenFonts().join(QLatin1Char(','));
}

void TFormFontSelect::showEvent(QShowEvent* event)
{
    // The lists are filled at the first show only. Filling them again would discard the edits to
    // the saved lists, which exist nowhere else until OK.
    if (!m_shown)
        FormShow();
    m_shown = true;
    QDialog::showEvent(event);
}

// Fills the installed and saved lists. The chosen fonts are left as SetNewList set them before the
// dialog was shown, and m_filling keeps the row selections here from overwriting them.
void TFormFontSelect::FormShow()
{
    m_filling = true;
    RefreshEnabled();
    ListFontName->clear();
    ListFontName->addItems(InstalledFonts);
    if (ListSelFont->count() > 0)
        ListSelFont->setCurrentRow(0);
    if (ListFontName->count() > 0)
        ListFontName->setCurrentRow(0);
    ListFontList->clear();
    ListFontList->addItems(FontLists);
    ListFontList->addItem(NewEntry());
    // No saved entry starts out selected, so Replace and Delete stay disabled until the user picks
    // one.
    ListFontList->setCurrentRow(-1);
    m_filling = false;
    // Runs again after the filling because the button states depend on the final rows and counts.
    RefreshEnabled();
}

// True when the current row is a saved list and not the placeholder. With three saved lists there
// are four rows: 0 to 2 qualify, 3 does not, and neither does -1 for no selection.
bool TFormFontSelect::realEntrySelected() const
{
    const int row = ListFontList->currentRow();
    return row >= 0 && row < ListFontList->count() - 1;
}

// Derives the state of the editing buttons from the current rows, counts and edit text. Handlers
// that change any of these call it at their end, since a changed count alone raises no row signal.
void TFormFontSelect::RefreshEnabled()
{
    const int sel = ListSelFont->currentRow();
    const int count = ListSelFont->count();
    ToolbarListUpAdd->setEnabled(!EditFontName->text().isEmpty());
    ToolbarListDel->setEnabled(sel >= 0);
    ToolbarListUp->setEnabled(sel > 0);
    ToolbarListDown->setEnabled(sel >= 0 && sel < count - 1);

    const bool real = realEntrySelected();
    const int row = ListFontList->currentRow();
    // The last row is the placeholder, so the last real entry is at count - 2. With four rows that
    // is row 2, and Down is available on rows 0 and 1.
    const int lastReal = ListFontList->count() - 2;
    const bool chosen = count > 0;
    ButtonFontNameRep->setEnabled(real && chosen);
    ButtonFontNameAdd->setEnabled(chosen);
    ButtonFontNameDel->setEnabled(real);
    ButtonFontNameUp->setEnabled(real && row > 0);
    ButtonFontNameDown->setEnabled(real && row < lastReal);
}

void TFormFontSelect::ToolbarListUpAddClick()
{
    QString name = EditFontName->text();
    // A comma inside a name would split it when the list is read back, and SetNewList removes
    // quotes. Full-width characters take their place, so "A,B" stays one name.
    name.replace(QLatin1Char('"'), QStringLiteral("”"));
    name.replace(QLatin1Char(','), QStringLiteral("，"));
    name = name.trimmed();
    // A font named like the placeholder would be read as an empty list and skipped on OK, so its
    // brackets are replaced by full-width ones.
    if (name == NewEntry())
        name = QStringLiteral("（新規）");
    // The button is enabled for any text, also for blanks alone, which trimming has reduced to
    // nothing by now.
    if (name.isEmpty())
        return;
    for (int i = 0; i < ListSelFont->count(); ++i) {
        // A name already in the list is not added twice. The comparison is exact, so names that
        // differ in case count as different.
        if (ListSelFont->item(i)->text().trimmed() == name)
            return;
    }
    ListSelFont->addItem(name);
    ListSelFont->setCurrentRow(ListSelFont->count() - 1);
    RefreshEnabled();
}

void TFormFontSelect::ToolbarListDelClick()
{
    const int row = ListSelFont->currentRow();
    if (row < 0)
        return;
    // takeItem removes the row and leaves the item to the caller, who must delete it.
    delete ListSelFont->takeItem(row);
    // The font that moved up into the gap is selected, or the new last one. Deleting row 2 of
    // three rows selects row 1.
    if (ListSelFont->count() > 0)
        ListSelFont->setCurrentRow(std::min(row, ListSelFont->count() - 1));
    RefreshEnabled();
}

// Moves the current font by delta rows, and does nothing when none is selected or the target lies
// outside the list.
void TFormFontSelect::swapChosen(int delta)
{
    const int row = ListSelFont->currentRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= ListSelFont->count())
        return;
    QListWidgetItem* item = ListSelFont->takeItem(row);
    // The target counts rows after the removal, so it fits both directions: moving row 1 down
    // takes it out, the former row 2 becomes row 1, and inserting at 2 puts the font behind it.
    ListSelFont->insertItem(to, item);
    // Taking the item out made another row current; the moved font is selected again so that
    // repeated clicks carry it further.
    ListSelFont->setCurrentRow(to);
    RefreshEnabled();
}

void TFormFontSelect::ToolbarListUpClick()
{
    swapChosen(-1);
}

void TFormFontSelect::ToolbarListDownClick()
{
    swapChosen(1);
}

void TFormFontSelect::ListFontNameClick()
{
    if (QListWidgetItem* item = ListFontName->currentItem())
        EditFontName->setText(item->text());
}

void TFormFontSelect::ListFontListClick()
{
    const int row = ListFontList->currentRow();
    if (row < 0)
        return;
    // The placeholder stands for a new list, so picking it empties the chosen fonts.
    if (row == ListFontList->count() - 1)
        SetNewList(QString());
    else
        SetNewList(ListFontList->item(row)->text());
    RefreshEnabled();
}

void TFormFontSelect::ButtonFontNameAddClick()
{
    const QString text = GetList(ChosenCommaText());
    // With no chosen fonts there is nothing to save; an empty entry would be dropped on OK anyway.
    if (text.isEmpty())
        return;
    const int at = ListFontList->count() - 1; // before "(新規)"
    // Selecting the new entry must not load it back into the chosen fonts, from which it was just
    // made.
    m_filling = true;
    ListFontList->insertItem(at, text);
    ListFontList->setCurrentRow(at);
    m_filling = false;
    RefreshEnabled();
}

void TFormFontSelect::ButtonFontNameRepClick()
{
    // The same conditions that enable the button, checked again so that the placeholder cannot be
    // overwritten and currentItem() is not null below.
    if (!realEntrySelected() || ListSelFont->count() == 0)
        return;
    ListFontList->currentItem()->setText(GetList(ChosenCommaText()));
    RefreshEnabled();
}

void TFormFontSelect::ButtonFontNameDelClick()
{
    if (!realEntrySelected())
        return;
    const int row = ListFontList->currentRow();
    m_filling = true;
    delete ListFontList->takeItem(row);
    // The entry that followed is selected. After deleting the last real one, row 2 of four, three
    // rows remain and min(2, 2) = 2 is the placeholder; m_filling keeps that from emptying the
    // chosen fonts.
    ListFontList->setCurrentRow(std::min(row, ListFontList->count() - 1));
    m_filling = false;
    RefreshEnabled();
}

// Moves the current saved list by delta rows. It differs from swapChosen in keeping the
// placeholder out: it cannot be moved itself, and no entry can pass below it.
void TFormFontSelect::swapSaved(int delta)
{
    if (!realEntrySelected())
        return;
    const int row = ListFontList->currentRow();
    const int to = row + delta;
    // count - 2 is the last real row, so with four rows the target may be 0 to 2.
    if (to < 0 || to > ListFontList->count() - 2)
        return;
    m_filling = true;
    QListWidgetItem* item = ListFontList->takeItem(row);
    ListFontList->insertItem(to, item);
    ListFontList->setCurrentRow(to);
    m_filling = false;
    RefreshEnabled();
}

void TFormFontSelect::ButtonFontNameUpClick()
{
    swapSaved(-1);
}

void TFormFontSelect::ButtonFontNameDownClick()
{
    swapSaved(1);
}

// Collects the saved lists without the placeholder and makes them the program-wide ones. The
// chosen fonts are not saved here; PickFonts reads them after the dialog has closed.
void TFormFontSelect::ButtonOKClick()
{
    QStringList lists;
    for (int i = 0; i < ListFontList->count(); ++i) {
        const QString entry = ListFontList->item(i)->text().trimmed();
        if (entry.isEmpty() || entry == NewEntry())
            continue;
        lists << entry;
    }
    // SaveFontLists writes FontLists, so the new lists must be assigned first. accept() is reached
    // only if the writing did not throw.
    FontLists = lists;
    SaveFontLists();
    accept();
}

void TFormFontSelect::ButtonCancelClick()
{
    // Edits to the saved lists need no undoing on cancel, as they were made in the widget and not
    // in FontLists.
    ListSelFont->clear();
    reject();
}

// Lets the user drag the frameless window by its panel and labels. Handled events return true and
// go no further; the rest take the normal path.
bool TFormFontSelect::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // When the window system takes over the move, m_dragging stays false and the cases below
        // leave the mouse alone. They serve only as the fallback.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // The distance from the window corner to the mouse is kept constant during the drag, so
        // the window does not jump to the pointer.
        m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QString PickFonts(const QString& fonts, QWidget* owner)
{
    if (!owner && MainForm())
        owner = MainForm()->Window();
    TFormFontSelect form(owner);
    // Set before the dialog runs, because FormShow selects the first chosen font when the window
    // appears.
    form.SetNewList(fonts);
    if (RunDialog(form) != QDialog::Accepted)
        return QString(); // also when closed with Escape
    // An empty result can also mean that OK was pressed with no fonts chosen, so callers cannot
    // tell this from a cancel.
    return TFormFontSelect::GetList(form.ChosenCommaText());
}
