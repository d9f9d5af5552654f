/*
 * Turns the rows of the command table into actions and carries out a row when its action is
 * triggered. The TTagCommands constructor creates the actions, keeps them by name in m_actions and
 * registers the rules that enable or disable them. A trigger leads to Execute, which picks a
 * branch by the row's handler, builds the markup from the options in force at that moment and
 * passes it to the tag insertion functions or opens a dialog. Jumping and re-editing work on the
 * caret and selection of the active editor, so the caret has to be placed before a tag is
 * selected. The clock is shared by all instances.
 */
#include "frame/tagcommands/tagcommands.h"

#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"

#include "foundation/codes/docflags.h"
#include "foundation/controls/colorpane.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/tagcolor.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagtext.h"
#include "platform/editor/editor.h"
#include "platform/editor/regex/findmatch.h"
#include "platform/sys/beep.h"
#include "platform/ui/colors.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/pickers.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>
#include <QWidgetAction>

using tagcommands::Handler;
using tagcommands::TagCommand;

namespace {

const SjisString kCrLf("\r\n");

// Holds the replacement clock as a function-local static, so it exists on first use whatever the
// initialisation order. The reference lets SetClock assign to it; an empty function means the
// system clock.
std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> c;
    return c;
}

QDateTime now()
{
    return clockSlot() ? clockSlot()() : QDateTime::currentDateTime();
}

// The caller passes the settings in, so that a start tag and its end tag are built from one
// snapshot and get the same letter case.
SjisString Name(const char* element, const TTagTextSettings& s)
{
    return ApplyTagCase(s, 1, SjisString(element));
}

// For attributes whose name and value are fixed texts. Callers pass caseValue true for keywords
// such as LEFT or STYLESHEET and false for values such as text/css.
SjisString Attr(const char* name, const char* value, bool caseValue)
{
    return AttributeText(SjisString(name), SjisString(value), caseValue, true);
}

QKeySequence shortcutOf(const char* text)
{
    const QString s = QString::fromUtf8(text);
    if (s.isEmpty())
        return {};
    // A trailing comma or period is the key itself, not a separator.
    if (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char('.'))) {
        // The letter A stands in for the punctuation key so that the modifiers can be parsed:
        // "Ctrl+Shift+," becomes "Ctrl+Shift+A", the mask below drops the A, and Key_Comma is
        // joined to Ctrl+Shift.
        QKeySequence mods = QKeySequence::fromString(s.left(s.size() - 1) + QStringLiteral("A"));
        const int combined = mods.isEmpty() ? 0 : mods[0].toCombined();
        const int modifiers = combined & int(Qt::KeyboardModifierMask);
        return QKeySequence(modifiers | (s.endsWith(QLatin1Char(',')) ? Qt::Key_Comma : Qt::Key_Period));
    }
    // Portable text reads the table's English key names the same way under every interface
    // language.
    return QKeySequence::fromString(s, QKeySequence::PortableText);
}

bool xhtml()
{
    return IsXHTMLMode();
}

// Escapes a plain text for a regular expression.
std::string regexQuoted(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Walks by whole characters because the second byte of a Shift_JIS character can equal a
        // backslash, a bar or a bracket. The bytes 95 5C form one character; putting a backslash
        // before the 5C would tear it apart.
        const std::size_t len = SjisCharLength(text, i);
        if (len == 1 && std::string_view("\\^$.|?*+()[]{}/").find(text[i]) != std::string_view::npos)
            out.push_back('\\');
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace

void StepIntoTagAtCaret(TEditor& editor)
{
    const std::int64_t at = editor.SelStart().value;
    const SjisString text = editor.Text();
    // At the end of the text there is no character to test, hence the range check. A byte equal to
    // the opening bracket (3C hex) cannot be the second half of a Shift_JIS character, since those
    // start at 40 hex.
    if (at >= 0 && at < static_cast<std::int64_t>(text.size()) && text[static_cast<std::size_t>(at)] == '<')
        editor.SetSelStart(ed::DocOffset(at + 1));
}

QString DateTimeStamp(const QDateTime& local)
{
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so hours and minutes come from the absolute value: an offset
    // of -12600 seconds gives 210 minutes and the text "-03:30".
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

// The text is quoted first, so its punctuation is matched literally although the search runs as a
// regular expression. Empty text, no main form or no active editor gives -1.
long long FindInDocument(const SjisString& text, long long start)
{
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    if (!editor || text.empty())
        return -1;
    const SjisString doc = editor->Text();
    const std::string pattern = regexQuoted(text.view());
    // The whole document is searched and start only filters the matches: with matches at 10 and
    // 40, a start of 11 gives 40.
    const auto matches = rx::FindAllInText(doc.view(), pattern, rx::soRegexp | rx::soFuzzy, 1);
    for (const rx::TTextMatch& m : matches)
        if (static_cast<long long>(m.Offset) >= start)
            return static_cast<long long>(m.Offset);
    return -1;
}

bool JumpToTag(const SjisString& text)
{
    const long long at = FindInDocument(text, 0);
    if (at < 0)
        return false;
    // No null check is needed here: FindInDocument gives an offset of 0 or more only when there is
    // an active editor.
    TEditor* editor = MainForm()->GetActiveEditor();
    // One past the match puts the caret behind the opening bracket, inside the tag, where
    // SelectTagAtCaret can find it.
    editor->SetSelStart(ed::DocOffset(at + 1));
    editor->setFocus();
    editor->ScrollCaret();
    MainForm()->SelectTagAtCaret(false, true);
    return true;
}

// Applies to every instance, as the slot is shared. An empty function brings the system clock
// back.
void TTagCommands::SetClock(std::function<QDateTime()> c)
{
    clockSlot() = std::move(c);
}

// The actions have to exist before the state rules, which refer to them by name, are registered
// and applied.
TTagCommands::TTagCommands(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    int count = 0;
    const TagCommand* table = tagcommands::tagCommandTable(&count);
    for (int i = 0; i < count; ++i) {
        const TagCommand& c = table[i];
        auto* a = new QAction(QString::fromUtf8(c.caption), owner);
        a->setObjectName(QString::fromLatin1(c.name));
        a->setData(c.tag);
        a->setShortcut(shortcutOf(c.shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(a);
        // The row lies in a static table that outlives this loop, so the lambda can keep a
        // reference to it. With this as context object, the connection ends when the command
        // object is destroyed.
        connect(a, &QAction::triggered, this, [this, &c] { Execute(c); });
        m_actions[c.name] = a;
    }
    // For the actions that have no table row. The member pointer is taken by reference, so the
    // public member and m_actions hold the same action; the slots are connected separately below
    // because these actions bypass Execute.
    auto make = [&](QAction*& a, const char* name, const char* caption, const char* shortcut) {
        a = new QAction(QString::fromUtf8(caption), owner);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcutOf(shortcut));
        owner->addAction(a);
        m_actions[name] = a;
    };
    make(ActToolTagReinsert, "ActToolTagReinsert", "タグの再挿入(&E)", "Ctrl+E");
    make(ActToolTagModify, "ActToolTagModify", "タグの再編集(&M)...", "F2");
    make(ActToolTagModifyCom, "ActToolTagModifyCom", "タグの共通属性(&C)...", "Shift+F2");
    connect(ActToolTagReinsert, &QAction::triggered, this, &TTagCommands::ActToolTagReinsertExecute);
    connect(ActToolTagModify, &QAction::triggered, this, &TTagCommands::ActToolTagModifyExecute);
    connect(ActToolTagModifyCom, &QAction::triggered, this, &TTagCommands::ActToolTagModifyComExecute);
    // Re-inserting needs something remembered to insert; a command that opens
    // a dialog is enabled exactly while that dialog is registered.
    std::vector<TCommandStateRule> rules;
    rules.push_back({{"ActToolTagReinsert"}, TCommandStateKind::Enabled,
        [](const TCommandContext&) { return !LastInsertOpen.empty(); }});
    for (int i = 0; i < count; ++i) {
        // A row without a dialog gets no rule here. The lambda keeps just the pointer to the name,
        // which is a string literal and stays valid.
        if (const char* dialog = tagcommands::dialogOf(table[i]))
            rules.push_back({{table[i].name}, TCommandStateKind::Enabled,
                [dialog](const TCommandContext&) { return HasTagDialog(dialog); }});
    }
    TCommandStates& states = TCommandStates::Of(owner);
    states.Register(std::move(rules));
    // Applies the new rules at once, so the actions start out in the right state.
    states.Update();
}

TTagCommands::~TTagCommands() = default;

// Gives null for an unknown name. The name itself must not be null, because a std::string key is
// made from it.
QAction* TTagCommands::Action(const char* name) const
{
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

// Inserts the element with an end tag; the commands for single tags call InsertElement with false
// in that place instead.
void TTagCommands::pair(const char* element, const SjisString& attributes, bool newline)
{
    InsertElement(SjisString(element), attributes, true, newline);
}

// Without the stamp the attributes stay empty and a plain pair is inserted. With it, DATETIME
// carries the time of the call from now(), so a clock set by SetClock is used.
void TTagCommands::insertDated(const char* element, bool stamp)
{
    SjisString attributes;
    if (stamp)
        attributes = AttributeText(SjisString("DATETIME"), cp932::fromUnicode(DateTimeStamp(now())), false, true);
    pair(element, attributes);
}

// Wraps the script body in a CDATA section for XHTML and in an HTML comment otherwise. The closing
// marker sits behind a line comment of the script language, an apostrophe for VBScript and two
// slashes for JavaScript, so that the script engine skips it.
void TTagCommands::insertScript(bool vb)
{
    const TTagTextSettings s = CurrentTagTextSettings();
    const bool x = s.XHTML;
    const SjisString open = x ? SjisString("<![CDATA[\r\n") : SjisString("<!--\r\n");
    const SjisString close = SjisString(vb ? (x ? "' ]]>\r\n" : "' -->\r\n") : (x ? "// ]]>\r\n" : "// -->\r\n"));
    const SjisString script = Name("SCRIPT", s);
    SjisString start("<");
    start += script;
    if (LumoOption.ScriptLang)
        start += Attr("LANGUAGE", vb ? "VBScript" : "JavaScript", false);
    start += Attr("TYPE", vb ? "text/vbscript" : "text/javascript", false);
    start += SjisString(">\r\n");
    start += open;
    // The leading line break puts the closing marker on a line of its own, even when the selected
    // text does not end with one.
    SjisString end = kCrLf + close + SjisString("</") + script + SjisString(">\r\n");
    InsertTagPair(start, end, true, -1, false);
}

// Built like insertScript, but the closing marker stands bare, without a line comment in front of
// it.
void TTagCommands::insertStyle()
{
    const TTagTextSettings s = CurrentTagTextSettings();
    const SjisString style = Name("STYLE", s);
    SjisString start = SjisString("<") + style + Attr("TYPE", "text/css", false) + SjisString(">\r\n");
    start += SjisString(s.XHTML ? "<![CDATA[\r\n" : "<!--\r\n");
    SjisString end = kCrLf + SjisString(s.XHTML ? "]]>\r\n" : "-->\r\n") + SjisString("</") + style + SjisString(">\r\n");
    InsertTagPair(start, end, true, -1, false);
}

void TTagCommands::insertLink()
{
    TGetFilePath request;
    InitGetFilePath(request);
    request.Kind = 3;
    ExecuteGetFilePath(request);
    // Without a confirmed file nothing is inserted.
    if (!request.Executed)
        return;
    SjisString attributes = Attr("REL", "STYLESHEET", true) + Attr("TYPE", "text/css", false);
    attributes += AttributeText(SjisString("HREF"), cp932::fromUnicode(request.LinkPath), false, true);
    InsertElement(SjisString("LINK"), attributes, false, false);
}

// Opens the hyperlink dialog and, when the selection begins with one of the listed address
// schemes, fills it into the address field. The comparison is exact, so the scheme has to be in
// lower case.
void TTagCommands::insertAnchor()
{
    TEditor* editor = MainForm() ? MainForm()->GetActiveEditor() : nullptr;
    const SjisString selected = editor ? editor->SelText() : SjisString();
    const std::string_view v = selected.view();
    const bool address = v.starts_with("http://") || v.starts_with("ftp://") || v.starts_with("https://")
        || v.starts_with("mailto:");
    ExecuteTagDialog("TFormTagAHref", [&](QDialog& dialog) {
        if (!address)
            return;
        // The address field is looked up by object name and may be a line edit or a combo box;
        // both are served.
        if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("EditHREF")))
            edit->setText(cp932::toUnicode(selected));
        else if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("EditHREF")))
            combo->setEditText(cp932::toUnicode(selected));
    });
}

void TTagCommands::insertCommonElement(const char* element)
{
    TCommonParam param;
    param.TagName = SjisString(element);
    // When the attribute dialog is not confirmed, the document stays as it is.
    if (!param.Edit())
        return;
    pair(element, param.GetAttributeText());
}

// The meaning of c.tag depends on the handler: a heading level, a font size, an alignment, an
// entity or a dialog page. The options are read on each run, so a changed setting takes effect
// with the next command.
void TTagCommands::Execute(const TagCommand& c)
{
    const TLumoOption& o = LumoOption;
    // Div uses its tag as the index, while PDouble subtracts 1 because its 0 means no alignment.
    // CENTER is therefore tag 1 for Div and tag 2 for PDouble. Neither index is checked, so the
    // table must stay within these ranges.
    static const char* const kAlign[] = { "LEFT", "CENTER", "RIGHT" };
    static const char* const kEntities[] = { "&lt;", "&gt;", "&quot;", "&amp;", "&nbsp;", "&copy;", "&reg;" };
    switch (c.handler) {
    case Handler::Pair:
        pair(c.element);
        break;
    case Handler::HDirect:
        // Tag 3 gives the element H3. The temporary byte array lives until the call returns, so
        // the pointer stays valid for pair.
        pair(QByteArray("H").append(QByteArray::number(c.tag)).constData());
        break;
    case Handler::FontSize:
        pair("FONT", AttributeText(SjisString("SIZE"), SjisString(std::to_string(c.tag)), true, true));
        break;
    case Handler::Div:
        // A negative tag asks for the attributes in a dialog instead of setting an alignment.
        if (c.tag < 0)
            insertCommonElement("DIV");
        else
            pair("DIV", Attr("ALIGN", kAlign[c.tag], true));
        break;
    case Handler::Span:
        insertCommonElement("SPAN");
        break;
    case Handler::PDouble:
        pair("P", c.tag >= 1 ? Attr("ALIGN", kAlign[c.tag - 1], true) : SjisString(), o.RetPD);
        break;
    case Handler::Empty:
        InsertElement(SjisString(c.element), SjisString(), false, false);
        break;
    case Handler::BR:
        InsertElement(SjisString("BR"), SjisString(), false, o.RetBR);
        break;
    case Handler::P:
        // XHTML requires the end tag, so the paragraph becomes a pair and follows the line break
        // option of paired paragraphs, RetPD, instead of RetP.
        if (xhtml())
            InsertElement(SjisString("P"), SjisString(), true, o.RetPD);
        else
            InsertElement(SjisString("P"), SjisString(), false, o.RetP);
        break;
    case Handler::ListLI:
        // Three forms: a pair when end tags are wanted or XHTML requires them; a start tag with a
        // line break after the selection, passed as the closing text of a pair; or the start tag
        // alone.
        if (o.EndLI || xhtml())
            InsertElement(SjisString("LI"), SjisString(), true, o.RetLI);
        else if (o.RetLI)
            InsertTagPair(SjisString("<") + ApplyTagCase(1, SjisString("LI")) + SjisString(">"), kCrLf, true, -1,
                false);
        else
            InsertElement(SjisString("LI"), SjisString(), false, false);
        break;
    case Handler::ListDI: {
        // The selection becomes the term. With end tags, the text after it closes DT and adds an
        // empty DD pair; without them it is just the DD start tag. The optional line break comes
        // last in both cases.
        const SjisString b = o.RetDT ? kCrLf : SjisString();
        const SjisString dt = ApplyTagCase(1, SjisString("DT"));
        const SjisString dd = ApplyTagCase(1, SjisString("DD"));
        const SjisString start = SjisString("<") + dt + SjisString(">");
        SjisString end;
        if (o.EndDT || xhtml())
            end = SjisString("</") + dt + SjisString("><") + dd + SjisString("></") + dd + SjisString(">") + b;
        else
            end = SjisString("<") + dd + SjisString(">") + b;
        InsertTagPair(start, end, true, -1, false);
        break;
    }
    case Handler::Ins:
        insertDated("INS", o.InsDate);
        break;
    case Handler::Del:
        insertDated("DEL", o.DelDate);
        break;
    case Handler::JavaScript:
        insertScript(false);
        break;
    case Handler::VBScript:
        insertScript(true);
        break;
    case Handler::Style:
        insertStyle();
        break;
    case Handler::Comment:
        InsertTagPair(SjisString("<!-- "), SjisString(" -->"), true, -1, false);
        break;
    case Handler::PHP:
        InsertTagPair(SjisString("<?php "), SjisString(" ?>"), true, -1, false);
        break;
    case Handler::ASP:
        InsertTagPair(SjisString("<% "), SjisString(" %>"), true, -1, false);
        break;
    case Handler::ExChar:
        // Keeps the index within the seven entities; another tag inserts nothing.
        if (c.tag >= 0 && c.tag < 7)
            InsertSingleTag(SjisString(kEntities[c.tag]), false, false, -1);
        break;
    case Handler::MIMEScript:
        InsertElement(SjisString("META"),
            Attr("HTTP-EQUIV", "CONTENT-SCRIPT-TYPE", true) + Attr("CONTENT", "text/javascript", false), false,
            false);
        break;
    case Handler::MIMEStyle:
        InsertElement(SjisString("META"),
            Attr("HTTP-EQUIV", "CONTENT-STYLE-TYPE", true) + Attr("CONTENT", "text/css", false), false, false);
        break;
    case Handler::JumpOrInsert:
        // The search text has no closing bracket, so a tag with attributes is found too. The pair
        // is inserted only when the document has no such tag.
        if (!JumpToTag(SjisString("<") + SjisString(c.element)))
            pair(c.element);
        break;
    case Handler::Body:
        // JumpToTag leaves the existing tag selected, and the modify command then steps into it
        // and re-edits it.
        if (JumpToTag(SjisString("<BODY")))
            ActToolTagModifyExecute();
        else
            ExecuteTagDialog("TFormTagBodyOnly");
        break;
    case Handler::AHref:
        insertAnchor();
        break;
    case Handler::CSSLink:
        insertLink();
        break;
    case Handler::Dialog:
        ExecuteTagDialog(c.element);
        break;
    case Handler::InputItem: {
        // The page number is copied, so the callback does not depend on the row. The type list and
        // the page stack get the same index and must therefore keep the same order; a control that
        // is not found is skipped.
        const int page = c.tag;
        ExecuteTagDialog("TFormTagInput", [page](QDialog& dialog) {
            if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboType")))
                combo->setCurrentIndex(page);
            if (auto* book = dialog.findChild<QStackedWidget*>(QStringLiteral("Notebook")))
                book->setCurrentIndex(page);
        });
        break;
    }
    }
}

void TTagCommands::ActToolTagReinsertExecute()
{
    ReinsertLastTag();
}

namespace {

// Selects the start tag at the caret for re-editing; beeps and answers nothing
// when there is none.
TEditor* selectStartTagAtCaret()
{
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    if (!editor)
        return nullptr;
    // Must come before the selection, which looks for the tag behind the caret. A missing editor
    // ends silently above; a missing tag beeps.
    StepIntoTagAtCaret(*editor);
    if (!form->SelectTagAtCaret(true, false)) {
        sys::Beep();
        return nullptr;
    }
    return editor;
}

} // namespace

void TTagCommands::ActToolTagModifyExecute()
{
    if (TEditor* editor = selectStartTagAtCaret())
        ModifyTagText(editor->SelText());
}

void TTagCommands::ActToolTagModifyComExecute()
{
    if (TEditor* editor = selectStartTagAtCaret())
        ModifyTagTextCommon(editor->SelText());
}

void TTagCommands::InsertColorText(const SjisString& colorText, int kind)
{
    // Empty colour text inserts nothing, so callers can pass on a picker's result without testing
    // it.
    if (colorText.empty())
        return;
    if (kind == 1)
        InsertFontColor(colorText);
    else
        InsertQuotedColor(colorText);
}

void TTagCommands::InsertFontColor(const SjisString& colorText)
{
    pair("FONT", AttributeText(SjisString("COLOR"), colorText, true, true));
}

void TTagCommands::InsertQuotedColor(const SjisString& colorText)
{
    InsertSingleTag(SjisString("\"") + colorText + SjisString("\""), false, false, -1);
}

void TTagCommands::MenuCntFontColorDlgClick(int kind)
{
    QColorDialog dialog(m_owner);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    InsertColorText(ColorToText(QColorToColor(dialog.selectedColor())), kind);
}

void TTagCommands::MenuCntFontColorGalClick(int kind)
{
    InsertColorText(PickColor(clNone, m_owner), kind);
}

// Adds three entries to parent: a palette submenu, the colour dialog and the colour gallery. The
// kind selects the object names and is carried into the handlers, where it decides between a FONT
// pair and quoted text. Returns the submenu.
QMenu* TTagCommands::buildColorMenu(QMenu* parent, int kind)
{
    QMenu* colours = parent->addMenu(QStringLiteral("文字の色(&C)"));
    colours->setObjectName(kind == 1 ? QStringLiteral("MenuCntFontColorPalette") : QStringLiteral("TBXColorPalette1"));
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(1);
    layout->setContentsMargins(4, 4, 4, 4);
    const auto& palette = TColorPaneFloatWindow::Colors();
    for (int i = 0; i < int(palette.size()); ++i) {
        const TColor color = palette[std::size_t(i)];
        auto* cell = new QToolButton;
        cell->setFixedSize(18, 18);
        cell->setAutoRaise(true);
        const QColor q = ColorToQColor(color);
        cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(q.name()));
        cell->setToolTip(cp932::toUnicode(ColorToText(color)));
        // Colour and kind are captured by value because each cell needs its own. The clNone cell
        // closes the menus like the others but inserts nothing.
        connect(cell, &QToolButton::clicked, this, [this, color, kind, colours] {
            // Every open menu of the chain closes, as after any menu command.
            for (QMenu* m = colours; m; m = qobject_cast<QMenu*>(m->parentWidget()))
                m->close();
            if (color == clNone)
                return;
            InsertColorText(ColorToText(color), kind);
        });
        // Fills the grid row by row. The layout also gives the cell its parent, so the button is
        // deleted together with the grid.
        layout->addWidget(cell, i / TColorPaneFloatWindow::kColumns, i % TColorPaneFloatWindow::kColumns);
    }
    auto* holder = new QWidgetAction(colours);
    // The widget action takes ownership of the grid, which was created without a parent.
    holder->setDefaultWidget(grid);
    colours->addAction(holder);
    QAction* dialog = parent->addAction(QStringLiteral("カラー ダイアログ(&D)..."));
    dialog->setObjectName(kind == 1 ? QStringLiteral("MenuCntFontColorDlg") : QStringLiteral("TBXItem24"));
    connect(dialog, &QAction::triggered, this, [this, kind] { MenuCntFontColorDlgClick(kind); });
    QAction* gallery = parent->addAction(QStringLiteral("カラー ギャラリー(&G)..."));
    gallery->setObjectName(kind == 1 ? QStringLiteral("MenuCntFontColorGal") : QStringLiteral("TBXItem25"));
    connect(gallery, &QAction::triggered, this, [this, kind] { MenuCntFontColorGalClick(kind); });
    return colours;
}

// The fillers capture this, so the command object must still exist whenever the catalogue runs
// them.
void TTagCommands::RegisterCommands(TCommandCatalogue& catalogue)
{
    for (const auto& [name, action] : m_actions)
        catalogue.RegisterAction(action);
    // The font sizes with the colour items, and the colour codes alone.
    catalogue.RegisterMenuFiller(QStringLiteral("MenuCntFontSize"), [this](QMenu* menu) {
        buildColorMenu(menu, 1);
        menu->addSeparator();
        // The names are composed at run time, ActTagFontSize1 to ActTagFontSize7, and must match
        // the table rows; Action gives null for a name it does not know.
        for (int k = 1; k <= 7; ++k)
            menu->addAction(Action(QByteArray("ActTagFontSize").append(QByteArray::number(k)).constData()));
    });
    catalogue.RegisterMenuFiller(QStringLiteral("MenuCntColor"), [this](QMenu* menu) { buildColorMenu(menu, 2); });
}
