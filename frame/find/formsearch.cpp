/*
 * Builds the find and replace windows and runs their searches on the active editor. A search takes
 * the text from the box into FindText, lets SetOptions adjust it and set the flags, hands both to
 * the editor in prepareEditor and then calls DoFind; the order matters, since each step uses what
 * the one before left in the members. The replace window adds a converted replacement text and
 * either asks about each hit or starts the progress window, which calls back into DoFind and
 * ReplaceFound. Both windows are children of the main window and are found again by object name.
 */
#include "frame/find/formsearch.h"

#include "foundation/controls/historycombobox.h"
#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "foundation/inigt.h"
#include "frame/chrome/statusbar.h"
#include "frame/find/formreplacing.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

// Here the find window clears it on activation, while the replace window sets it on activation and
// again whenever its ComboBoxSearchChange runs.
bool ReplaceWindowLastUsed = false;

namespace {

// Set by the constructors and looked up by Of. The name is needed besides the type: a TFormReplace
// is a TFormSearch too, so a search by type alone could return the wrong window.
const QString kFormSearch = QStringLiteral("FormSearch");
const QString kFormReplace = QStringLiteral("FormReplace");

// The section, count and file are set before LoadHistory, which needs to know what to read. The
// box then starts empty with the old texts in its list, and since Qt's own insertion is off, new
// ones come in through AddHistory.
THistoryComboBox* historyCombo(const QString& name, const QString& section, int count)
{
    auto* combo = new THistoryComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(512);
    combo->setMinimumContentsLength(28);
    combo->SetSaveToIni(true);
    combo->SetSubKey(section);
    combo->SetHistoryCount(count);
    combo->SetIniFileName(GetProfileFolder() + QStringLiteral("Misc.ini"));
    combo->LoadHistory();
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

QCheckBox* checkBox(const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A text of one of the boxes in CP932, or a message when it cannot be one.
bool toSjis(QWidget* owner, const QString& text, const QString& message, SjisString& out)
{
    // On failure out keeps its former value, so callers must stop on false rather than go on with
    // a text from an earlier search.
    if (!cp932::canEncode(text)) {
        sys::Beep();
        ui::MessageRequest r;
        r.owner = owner;
        r.content = message;
        r.icon = QMessageBox::Warning;
        ui::ShowMessageBox(r);
        return false;
    }
    out = cp932::fromUnicode(text);
    return true;
}

void showRegexError(QWidget* owner, const rx::RegexError& error)
{
    ui::MessageRequest r;
    r.owner = owner;
    r.content = QString::fromUtf8(error.what());
    r.icon = QMessageBox::Critical;
    ui::ShowMessageBox(r);
}

} // namespace

// ---------------------------------------------------------------- find window

TFormSearch::TFormSearch(TFormVandrelMain& main, const QString& sectionName, const QString& historySection)
    : QDialog(&main)
    , SectionName(sectionName)
    , m_main(main)
{
    setWindowTitle(QStringLiteral("文字列の検索"));
    setObjectName(kFormSearch);

    // The text grid and the button column are kept as members because TFormReplace adds its own
    // row and buttons to them after this constructor has run.
    auto* outer = new QHBoxLayout(this);
    m_root = new QVBoxLayout;
    outer->addLayout(m_root, 1);
    m_texts = new QGridLayout;
    m_root->addLayout(m_texts);
    ComboBoxSearch = historyCombo(QStringLiteral("ComboBoxSearch"), historySection, 10);
    auto* label = new QLabel(QStringLiteral("検索する文字列(&N)"));
    label->setBuddy(ComboBoxSearch);
    m_texts->addWidget(label, 0, 0);
    m_texts->addWidget(ComboBoxSearch, 0, 1);

    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("検索オプション"));
    options->setObjectName(QStringLiteral("GroupBoxOption"));
    auto* optionGrid = new QGridLayout(options);
    CheckBoxCase = checkBox("CheckBoxCase", "大文字・小文字を区別(&E)");
    CheckBoxWord = checkBox("CheckBoxWord", "単語単位で検索(&W)");
    CheckBoxFuzzy = checkBox("CheckBoxFuzzy", "あいまい検索(&F)");
    CheckBoxRegExp = checkBox("CheckBoxRegExp", "正規表現検索(&R)");
    optionGrid->addWidget(CheckBoxCase, 0, 0);
    optionGrid->addWidget(CheckBoxWord, 1, 0);
    optionGrid->addWidget(CheckBoxRegExp, 0, 1);
    optionGrid->addWidget(CheckBoxFuzzy, 1, 1);
    row->addWidget(options);

    auto* side = new QVBoxLayout;
    auto* direction = new QGroupBox(QStringLiteral("検索方向"));
    direction->setObjectName(QStringLiteral("GroupBoxDirection"));
    auto* dirRow = new QHBoxLayout(direction);
    RadioUp = new QRadioButton(QStringLiteral("↑(&U)"));
    RadioUp->setObjectName(QStringLiteral("RadioUp"));
    RadioDown = new QRadioButton(QStringLiteral("↓(&D)"));
    RadioDown->setObjectName(QStringLiteral("RadioDown"));
    RadioDown->setChecked(true);
    dirRow->addWidget(RadioUp);
    dirRow->addWidget(RadioDown);
    side->addWidget(direction);
    auto* start = new QGroupBox(QStringLiteral("開始位置"));
    start->setObjectName(QStringLiteral("GroupBoxStart"));
    auto* startRow = new QHBoxLayout(start);
    CheckBoxSento = checkBox("CheckBoxSento", "先頭から検索(&T)");
    startRow->addWidget(CheckBoxSento);
    side->addWidget(start);
    row->addLayout(side);
    m_root->addLayout(row);

    m_buttons = new QVBoxLayout;
    outer->addLayout(m_buttons);
    ButtonSearch = button("ButtonSearch", "次を検索(&S)");
    // Enter searches from the text box. The close button gives up autoDefault so that it does not
    // become the default button when it gets the focus.
    ButtonSearch->setDefault(true);
    ButtonSearch->setAutoDefault(true);
    ButtonClose = button("ButtonClose", "閉じる(&C)");
    ButtonClose->setAutoDefault(false);
    m_buttons->addWidget(ButtonSearch);
    m_buttons->addWidget(ButtonClose);
    m_buttons->addStretch(1);
    // The window follows the size its layout asks for, so it also fits the widgets the replace
    // window adds later.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The lambda makes a virtual call, so in the replace window a change of the search text
    // reaches the override and updates all three buttons. It is connected after the box was
    // filled, so filling it triggers nothing.
    connect(ComboBoxSearch, &QComboBox::editTextChanged, this, [this] { ComboBoxSearchChange(); });
    connect(ButtonSearch, &QPushButton::clicked, this, &TFormSearch::ButtonSearchClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormSearch::ButtonCloseClick);
}

// Freed with the main window at the end of the program: the keys are not
// put back then (the shortcut table the catalogue writes was never changed).
TFormSearch::~TFormSearch() = default;

TFormSearch* TFormSearch::Of(TFormVandrelMain& main, bool create)
{
    // The main window owns the form as its child, which is why no pointer is kept: the child list
    // answers whether the window exists already.
    if (auto* existing = main.findChild<TFormSearch*>(kFormSearch, Qt::FindDirectChildrenOnly))
        return existing;
    if (!create)
        return nullptr;
    auto* form = new TFormSearch(main, QStringLiteral("SearchDialog"), QStringLiteral("SearchHist"));
    form->loadSettings();
    return form;
}

void TFormSearch::loadSettings()
{
    TIniGT& ini = m_main.Ini();
    CheckBoxCase->setChecked(ini.ReadBool(SectionName, QStringLiteral("Case"), false));
    CheckBoxWord->setChecked(ini.ReadBool(SectionName, QStringLiteral("Word"), false));
    CheckBoxFuzzy->setChecked(ini.ReadBool(SectionName, QStringLiteral("Fuzzy"), false));
    CheckBoxRegExp->setChecked(ini.ReadBool(SectionName, QStringLiteral("RegExp"), false));
    CheckBoxSento->setChecked(ini.ReadBool(SectionName, QStringLiteral("Sento"), false));
    // The two radio buttons exclude each other, so one of them is set explicitly either way;
    // without the key the direction is down.
    if (ini.ReadBool(SectionName, QStringLiteral("Up"), false))
        RadioUp->setChecked(true);
    else
        RadioDown->setChecked(true);
}

void TFormSearch::SaveSettings()
{
    TIniGT& ini = m_main.Ini();
    ini.WriteBool(SectionName, QStringLiteral("Case"), CheckBoxCase->isChecked());
    ini.WriteBool(SectionName, QStringLiteral("Word"), CheckBoxWord->isChecked());
    ini.WriteBool(SectionName, QStringLiteral("Fuzzy"), CheckBoxFuzzy->isChecked());
    ini.WriteBool(SectionName, QStringLiteral("RegExp"), CheckBoxRegExp->isChecked());
    // SetOptions unticks this box when it uses it, so true is stored only if the box was ticked
    // after the last search.
    ini.WriteBool(SectionName, QStringLiteral("Sento"), CheckBoxSento->isChecked());
    ini.WriteBool(SectionName, QStringLiteral("Up"), RadioUp->isChecked());
}

void TFormSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ComboBoxSearchChange();
    ComboBoxSearch->setFocus();
    // With the whole text selected, typing replaces the previous search text at once.
    ComboBoxSearch->lineEdit()->selectAll();
}

bool TFormSearch::event(QEvent* e)
{
    // Closing can bring both a deactivation and a hide. The flag pairs each ClearShortcuts with
    // one RestoreShortcuts, whichever event comes first and however often they come.
    if (e->type() == QEvent::WindowActivate) {
        activated();
        if (!m_shortcutsCleared) {
            m_main.ClearShortcuts();
            m_shortcutsCleared = true;
        }
    } else if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::Hide) {
        if (m_shortcutsCleared) {
            m_main.RestoreShortcuts();
            m_shortcutsCleared = false;
        }
    }
    return QDialog::event(e);
}

void TFormSearch::activated()
{
    ReplaceWindowLastUsed = false;
    ComboBoxSearchChange();
}

void TFormSearch::ComboBoxSearchChange()
{
    ButtonSearch->setEnabled(!ComboBoxSearch->currentText().isEmpty());
    m_main.UpdateCommandStates();
}

// Walks the pattern character by character and rewrites only an unescaped \n: the 4 bytes of a\nb
// become the 6 bytes of a\r\nb. The walk must go by SjisCharLength, because the second byte of a
// double-byte character can equal a backslash, as in 表 (0x95 0x5C).
SjisString TFormSearch::AdjustRegExpLineBreaks(const SjisString& pattern)
{
    const std::string_view p = pattern.view();
    SjisString out;
    // Each \n grows by two bytes, so the spare 8 hold four of them before the string has to grow.
    out.reserve(p.size() + 8);
    for (std::size_t i = 0; i < p.size();) {
        const std::size_t len = SjisCharLength(p, i);
        // A single backslash at the very end has no partner and is copied like other characters.
        if (len == 1 && p[i] == '\\' && i + 1 < p.size()) {
            // Both bytes are taken together. Otherwise the second backslash of \\n would pair with
            // the n and a pattern for a literal backslash would turn into a line break.
            if (p[i + 1] == '\\') {
                out.append(p.substr(i, 2));  // an escaped backslash stays as it is
                i += 2;
                continue;
            }
            if (p[i + 1] == 'n') {
                out.append(std::string_view("\\r\\n"));
                i += 2;
                continue;
            }
        }
        out.append(p.substr(i, len));
        i += len;
    }
    return out;
}

SjisString TFormSearch::UnescapeReplaceText(const SjisString& text)
{
    const std::string_view t = text.view();
    SjisString out;
    // No escape yields more than the two bytes it is written with, so the result fits into this
    // room.
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t len = SjisCharLength(t, i);
        if (len == 1 && t[i] == '\\' && i + 1 < t.size()) {
            const char next = t[i + 1];
            // Other pairs such as \d are left alone: the backslash is copied below and the d on
            // the next turn. The text \\n gives a backslash and an n, not a line break.
            if (next == 'n' || next == 't' || next == '\\') {
                out.append(next == 'n' ? std::string_view("\r\n") : next == 't' ? std::string_view("\t")
                                                                               : std::string_view("\\"));
                i += 2;
                continue;
            }
        }
        out.append(t.substr(i, len));
        i += len;
    }
    return out;
}

void TFormSearch::SetOptions()
{
    Options = 0;
    if (CheckBoxCase->isChecked())
        Options |= soMatchCase;
    if (CheckBoxWord->isChecked())
        Options |= soWholeWord;
    if (CheckBoxFuzzy->isChecked())
        Options |= soFuzzy;
    if (CheckBoxRegExp->isChecked()) {
        Options |= soRegexp;
        // Changes FindText in place, so takeFindText must have filled it anew. A second pass over
        // the same text would make \r\n into \r\r\n.
        FindText = AdjustRegExpLineBreaks(FindText);
    }
    if (CheckBoxSento->isChecked()) {
        // Unticked on use, so that the next search goes on from the hit instead of finding the
        // first one again.
        CheckBoxSento->setChecked(false);
        if (TVellEditorEx* editor = m_main.GetActiveEditor()) {
            editor->CleanSelection();
            // The start is the end of the text when searching upwards, since from offset 0 nothing
            // would lie ahead.
            editor->SetSelStart(RadioDown->isChecked() ? ed::DocOffset(0) : editor->TextLength());
        }
    }
}

bool TFormSearch::takeFindText()
{
    return toSjis(this, ComboBoxSearch->currentText(),
                  QStringLiteral("検索する文字列にシフト JIS で表せない文字が含まれているため、検索できません。"), FindText);
}

TVellEditorEx* TFormSearch::prepareEditor()
{
    TVellEditorEx* editor = m_main.GetActiveEditor();
    if (!editor)
        return nullptr;
    editor->SetExSearchOptions(Options);
    editor->SetFindString(FindText);
    // A pattern the engine cannot read is told now, before anything moves.
    try {
        // The result is dropped; the call on the caret's row only makes the engine read the
        // pattern, so that an invalid one throws here. Callers get null for this as well as for no
        // active editor, and the find mark is not switched on.
        editor->FindMatches(editor->Row());
    } catch (const rx::RegexError& error) {
        showRegexError(this, error);
        return nullptr;
    }
    if (EditorOption.ExtMarks[6])
        editor->ExMarks().FindMark().SetVisible(true);
    return editor;
}

bool TFormSearch::DoFind()
{
    TVellEditorEx* editor = m_main.GetActiveEditor();
    if (!editor)
        return false;
    bool found = false;
    try {
        // The direction is read from the radio button on each call, so the progress window, which
        // calls this too, follows the same setting.
        found = RadioDown->isChecked() ? editor->FindNext() : editor->FindPrev();
    } catch (const rx::RegexError& error) {
        showRegexError(this, error);
        return false;
    }
    if (found) {
        // Keeps some context around the hit. With 40 visible rows, a hit 8 to 32 rows below the
        // top leaves the view alone; one at 35 moves the top to 13 rows above it, or to row 0 near
        // the start of the document. A hit above the view gives a negative distance and scrolls
        // too.
        const int v = editor->VisibleRows();
        const int d = editor->Row() - editor->TopRow();
        if (d > v * 4 / 5 || d < v / 5)
            editor->SetTopRow(std::max(0, editor->Row() - v / 3));
    }
    return found;
}

void TFormSearch::notFound()
{
    // The message shows the box's text as typed, since FindText may have had its line breaks
    // rewritten.
    sys::Beep();
    ShowStatusMessage(&m_main, QStringLiteral("検索文字列 ") + ComboBoxSearch->currentText()
                                   + QStringLiteral(" が見つかりません。"));
}

void TFormSearch::ButtonSearchClick()
{
    if (ComboBoxSearch->currentText().isEmpty() || !takeFindText())
        return;
    // Must stand between takeFindText and prepareEditor: it rewrites the FindText just taken and
    // sets the Options handed to the editor.
    SetOptions();
    // Comes after the conversion but before the pattern is tried, so a text CP932 lacks is not
    // recorded, while an invalid expression stays in the list and can be picked again to correct
    // it.
    ComboBoxSearch->AddHistory();
    TVellEditorEx* editor = prepareEditor();
    if (!editor)
        return;
    if (DoFind())
        editor->ScrollCaret();
    else
        notFound();
}

// ------------------------------------------------------------- replace window

TFormReplace::TFormReplace(TFormVandrelMain& main)
    : TFormSearch(main, QStringLiteral("ReplaceDialog"), QStringLiteral("ReplaceSearchHist"))
{
    setWindowTitle(QStringLiteral("文字列の置換"));
    // Takes the place of the name the base constructor has just set; Of finds this window by it.
    setObjectName(kFormReplace);
    CheckBoxCase->setText(QStringLiteral("大文字・小文字を区別(&C)"));
    ButtonSearch->setText(QStringLiteral("次を検索(&R)"));
    ComboBoxReplace = historyCombo(QStringLiteral("ComboBoxReplace"), QStringLiteral("ReplaceHist"), 16);
    auto* label = new QLabel(QStringLiteral("置換する文字列(&P)"));
    label->setBuddy(ComboBoxReplace);
    m_texts->addWidget(label, 1, 0);
    m_texts->addWidget(ComboBoxReplace, 1, 1);
    ButtonReplace = button("ButtonReplace", "次から置換(&S)");
    ButtonReplaceAll = button("ButtonReplaceAll", "全て置換(&A)");
    ButtonReplace->setAutoDefault(false);
    ButtonReplaceAll->setAutoDefault(false);
    // Positions 1 and 2 lie between the search and close buttons the base class put in.
    m_buttons->insertWidget(1, ButtonReplace);
    m_buttons->insertWidget(2, ButtonReplaceAll);
    connect(ComboBoxReplace, &QComboBox::editTextChanged, this, [this] { ComboBoxSearchChange(); });
    connect(ButtonReplace, &QPushButton::clicked, this, &TFormReplace::ButtonReplaceClick);
    connect(ButtonReplaceAll, &QPushButton::clicked, this, &TFormReplace::ButtonReplaceAllClick);
}

TFormReplace* TFormReplace::Of(TFormVandrelMain& main, bool create)
{
    if (auto* existing = main.findChild<TFormReplace*>(kFormReplace, Qt::FindDirectChildrenOnly))
        return existing;
    if (!create)
        return nullptr;
    auto* form = new TFormReplace(main);
    form->loadSettings();
    return form;
}

void TFormReplace::activated()
{
    ReplaceWindowLastUsed = true;
    ComboBoxSearchChange();
}

void TFormReplace::ComboBoxSearchChange()
{
    // Typing in either box counts as use of this window, as does showing it, because showEvent
    // calls this as well.
    ReplaceWindowLastUsed = true;
    const bool on = !ComboBoxSearch->currentText().isEmpty();
    ButtonSearch->setEnabled(on);
    ButtonReplace->setEnabled(on);
    ButtonReplaceAll->setEnabled(on);
    m_main.UpdateCommandStates();
}

// Both texts are converted before the histories, the start box or the caret are touched, so a text
// that cannot be used leaves everything as it was.
TVellEditorEx* TFormReplace::prepareReplace()
{
    if (ComboBoxSearch->currentText().isEmpty() || !takeFindText())
        return nullptr;
    // The replacement must fit the document before anything changes.
    if (!toSjis(this, ComboBoxReplace->currentText(),
                QStringLiteral("置換する文字列にシフト JIS で表せない文字が含まれているため、置換できません。"),
                ReplaceText))
        return nullptr;
    ComboBoxSearch->AddHistory();
    ComboBoxReplace->AddHistory();
    SetOptions();
    // Escapes count only in a regular expression search; otherwise a typed \n goes into the
    // document as a backslash and an n.
    if (CheckBoxRegExp->isChecked())
        ReplaceText = UnescapeReplaceText(ReplaceText);
    return prepareEditor();
}

TFormReplace::Step TFormReplace::ReplaceFound(TVellEditorEx& editor, const SjisString& text, int advance)
{
    // The search records no empty hits, so every hit has a character to replace.
    if (editor.LastHitLength() <= 0)
        return Step::Failed;
    // Taken before ReplaceHit, which changes the text and may move the caret. With a selection its
    // start is the hit's start, otherwise the caret's offset is used.
    const ed::DocOffset start = editor.Selected() ? editor.SelStart() : editor.CaretOffset();
    if (!editor.ReplaceHit(text))
        return Step::Failed;
    editor.CleanSelection();
    // With a hit at 100 and the replacement "abc", the caret goes to 103 downwards (advance 3) and
    // stays at 100 upwards (advance 0).
    editor.SetSelStart(ed::DocOffset(start.value + advance));
    return Step::More;
}

int TFormReplace::AskReplace(TVellEditorEx& editor)
{
    const QPoint caret = editor.viewport()->mapToGlobal(editor.CaretPixelPos());
    const int rowHeight = editor.RowHeight();
    ui::MessageRequest r;
    r.owner = this;
    r.content = QStringLiteral("置き換えますか?");
    r.icon = QMessageBox::Question;
    r.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll;
    // Values are captured, not the editor, as the box calls this once its size is known. It opens
    // below the caret's row unless that passes the work area: caret at y 980, row 20 and box 150
    // high give 1008 + 150, beyond a bottom of 1040, so it goes above, to 822. Too far right, it
    // slides left to the edge.
    r.place = [caret, rowHeight](QSize size, QRect work) {
        QPoint at(caret.x() + 8, caret.y() + rowHeight + 8);
        if (at.y() + size.height() > work.bottom())
            at.setY(caret.y() - size.height() - 8);
        if (at.x() + size.width() > work.right())
            at.setX(work.right() - size.width());
        return at;
    };
    return ui::ShowMessageBox(r);
}

void TFormReplace::ButtonReplaceClick()
{
    // Hidden before anything is checked, so the window stays away even when a text turns out
    // unusable; the hide event also gives the command shortcuts back.
    hide();
    TVellEditorEx* editor = prepareReplace();
    if (!editor)
        return;
    const bool down = RadioDown->isChecked();
    // Measured after prepareReplace, which may have shortened the text by resolving escapes: \t is
    // two bytes as typed and one as inserted.
    const int advance = down ? static_cast<int>(ReplaceText.size()) : 0;
    for (;;) {
        if (!DoFind()) {
            notFound();
            return;
        }
        const int answer = AskReplace(*editor);
        if (answer == QMessageBox::Yes || answer == QMessageBox::YesToAll) {
            const Step step = ReplaceFound(*editor, ReplaceText, advance);
            // The hit just confirmed is already replaced, so the progress window starts its count
            // at 1.
            if (answer == QMessageBox::YesToAll && step == Step::More)
                replaceAll(*editor, 1);
            if (answer == QMessageBox::YesToAll || step != Step::More)
                return;
        } else if (answer != QMessageBox::No) {
            // Cancel ends the loop with the current hit untouched. No falls through to the next
            // DoFind, which goes on from the hit left as it is.
            return;
        }
    }
}

void TFormReplace::ButtonReplaceAllClick()
{
    if (TVellEditorEx* editor = prepareReplace())
        replaceAll(*editor, 0);
}

void TFormReplace::replaceAll(TVellEditorEx& editor, int startCount)
{
    // The progress window takes its own copy of the text and a fixed direction. Count is set
    // before Run and not reset there, so the final message includes the hits of startCount; Run
    // returns only when the window has closed, so a local object is enough.
    TFormReplacing replacing(*this, editor, ReplaceText, RadioDown->isChecked());
    replacing.Count = startCount;
    replacing.Run();
}
