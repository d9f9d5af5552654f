/*
 * Keeps two groups of editor settings, the general options and the five syntax highlighting sets,
 * and moves them between ini files, program-wide records and open editors. One visitor function
 * per group lists the stored keys; passing it a Reader loads them and passing it a Writer saves
 * them, so both directions share names and order. Loaded values reach an editor only through the
 * Apply functions or SetEditorSyntax. Highlighters and styles are cached per set and shared by the
 * editors, so a changed set takes effect once ApplySyntaxColors has rebuilt the cache. Defaults
 * must be in a record before it is loaded, because an absent key keeps the current value.
 */
#include "foundation/editoropts/editoroptions.h"

#include "foundation/folders.h"
#include "foundation/inigt.h"
#include "foundation/lumocnst.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/utils.h"
#include "platform/editor/editor.h"
#include "foundation/inifile.h"
#include "platform/text/cp932codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

// Constructed with usable defaults, unlike EditorExtColors below, whose sets start with no
// extensions or keywords until SetDefaultSyntaxColors fills them.
TEditorOption EditorOption;
std::array<TEditorExtColor, 5> EditorExtColors;

namespace {

// Section names of the ini file. They and the key names below are the stored format: renaming one
// makes existing files fall back to the record's values for those keys.
const QString kView = QStringLiteral("EditorView");
const QString kEdit = QStringLiteral("EditorEdit");
const QString kRuler = QStringLiteral("EditorRuler");

// One pass over every key in declaration order; the visitor reads or writes.
template <typename Option, typename Visitor>
void visitEditorOptions(Option& o, Visitor&& v)
{
    // Option is deduced as const when saving and non-const when loading, so this one list serves
    // both. A new stored option needs a line here and a default in the constructor, plus a check
    // in sanitize if it has a limited range.
    v.integer(kView, QStringLiteral("ScrollBar"), o.ScrollBar);
    v.integer(kView, QStringLiteral("LineMargin"), o.LineMargin);
    v.integer(kView, QStringLiteral("CharMargin"), o.CharMargin);
    v.integer(kView, QStringLiteral("TopMargin"), o.TopMargin);
    v.integer(kView, QStringLiteral("LeftMargin"), o.LeftMargin);
    for (int n = 1; n <= 8; ++n) {
        v.color(kView, QStringLiteral("Colors%1").arg(n), o.Colors[n].Color);
        // Pairs 6 to 8 have no background key, so a load leaves their BkColor as it was and a save
        // drops it.
        if (n <= 5) // the key is spelt so
            v.color(kView, QStringLiteral("Bkolors%1").arg(n), o.Colors[n].BkColor);
    }
    v.boolean(kView, QStringLiteral("Bolds"), o.Bolds);
    for (int n = 1; n <= 6; ++n)
        v.boolean(kView, QStringLiteral("ExtMarks%1").arg(n), o.ExtMarks[n]);
    v.string(kView, QStringLiteral("FontName"), o.FontName);
    v.integer(kView, QStringLiteral("FontSize"), o.FontSize);
    v.boolean(kEdit, QStringLiteral("FreeCaret"), o.FreeCaret);
    v.boolean(kEdit, QStringLiteral("AutoIndent"), o.AutoIndent);
    v.boolean(kEdit, QStringLiteral("AutoIndentTab"), o.AutoIndentTab);
    v.boolean(kEdit, QStringLiteral("AutoUnindentTab"), o.AutoUnindentTab);
    v.boolean(kEdit, QStringLiteral("DragMove"), o.DragMove);
    v.boolean(kEdit, QStringLiteral("Brief"), o.Brief);
    v.boolean(kEdit, QStringLiteral("GijiTab"), o.GijiTab);
    v.boolean(kEdit, QStringLiteral("InTab"), o.InTab);
    v.integer(kEdit, QStringLiteral("TabSize"), o.TabSize);
    v.boolean(kEdit, QStringLiteral("DefaultWrap"), o.DefaultWrap);
    v.boolean(kEdit, QStringLiteral("EngWrap"), o.EngWrap);
    v.boolean(kEdit, QStringLiteral("WrapLF"), o.WrapLF);
    v.integer(kEdit, QStringLiteral("WrapCount"), o.WrapCount);
    v.boolean(kEdit, QStringLiteral("KinOidashi"), o.KinOidashi);
    v.boolean(kEdit, QStringLiteral("KinKutou"), o.KinKutou);
    v.string(kEdit, QStringLiteral("KinKutouStr"), o.KinKutouStr);
    v.string(kEdit, QStringLiteral("KinGyoutou"), o.KinGyoutou);
    v.string(kEdit, QStringLiteral("KinGoutMatsu"), o.KinGoutMatsu); // spelt so
    v.integer(kEdit, QStringLiteral("UndoBuffer"), o.UndoBuffer);
    v.boolean(kEdit, QStringLiteral("CancelSelect"), o.CancelSelect);
    v.boolean(kRuler, QStringLiteral("RulerVisible"), o.RulerVisible);
    v.boolean(kRuler, QStringLiteral("Ruler3D"), o.Ruler3D);
    v.boolean(kRuler, QStringLiteral("RulerDigit8"), o.RulerDigit8);
    v.color(kRuler, QStringLiteral("RulerColor"), o.RulerColor);
    v.color(kRuler, QStringLiteral("RulerNumColor"), o.RulerNumColor);
    v.color(kRuler, QStringLiteral("RulerMarkColor"), o.RulerMarkColor);
    v.boolean(kRuler, QStringLiteral("RLineVisible"), o.RLineVisible);
    v.boolean(kRuler, QStringLiteral("RLine3D"), o.RLine3D);
    v.boolean(kRuler, QStringLiteral("RLineZaroBase"), o.RLineZaroBase); // spelt so
    v.boolean(kRuler, QStringLiteral("RLineZeroLead"), o.RLineZeroLead);
    v.boolean(kRuler, QStringLiteral("RLineLineRow"), o.RLineLineRow);
    v.integer(kRuler, QStringLiteral("RLineDigit"), o.RLineDigit);
    v.color(kRuler, QStringLiteral("RLineColor"), o.RLineColor);
    v.color(kRuler, QStringLiteral("RLineNumColor"), o.RLineNumColor);
}

// Each call passes the field's present value as the default and stores the answer back in the
// field, so a missing key changes nothing. The fields are taken by reference for that reason.
struct Reader {
    TIniGT& ini;
    void integer(const QString& s, const QString& k, int& f) { f = ini.ReadInteger(s, k, f); }
    void boolean(const QString& s, const QString& k, bool& f) { f = ini.ReadBool(s, k, f); }
    void color(const QString& s, const QString& k, TColor& f) { f = ini.ReadColor(s, k, f); }
    void string(const QString& s, const QString& k, QString& f) { f = ini.ReadString(s, k, f); }
};

// Has the same four method names as Reader, which is all the visitor templates ask for. Values are
// taken by copy or const reference, so a const record can be written.
struct Writer {
    TIniGT& ini;
    void integer(const QString& s, const QString& k, int f) { ini.WriteInteger(s, k, f); }
    void boolean(const QString& s, const QString& k, bool f) { ini.WriteBool(s, k, f); }
    void color(const QString& s, const QString& k, TColor f) { ini.WriteColor(s, k, f); }
    void string(const QString& s, const QString& k, const QString& f) { ini.WriteString(s, k, f); }
};

// Values that would break an editor (a tab of 0, a negative undo depth) go back
// to their defaults.
void sanitize(TEditorOption& o)
{
    // The replacements come from a fresh record, not from what the option held before the load.
    // With TabSize=3 in the file the result is 4, even if the record held 8 earlier.
    const TEditorOption d;
    // ApplyEditorOptions casts this number straight to TEditorScrollStyle, so only 0 to 3 may
    // pass.
    if (o.ScrollBar < 0 || o.ScrollBar > 3)
        o.ScrollBar = d.ScrollBar;
    // Pairs the address of each margin with its default, so the loop can correct the record
    // through the pointer. 0 and 1000 are kept; -1 and 1001 are replaced.
    const std::pair<int*, int> margins[] = {{&o.LineMargin, d.LineMargin}, {&o.CharMargin, d.CharMargin},
                                            {&o.TopMargin, d.TopMargin}, {&o.LeftMargin, d.LeftMargin}};
    for (const auto& [m, def] : margins) {
        if (*m < 0 || *m > 1000)
            *m = def;
    }
    if (o.FontSize < 1 || o.FontSize > 400)
        o.FontSize = d.FontSize;
    // A name made only of blanks counts as missing. Any other name is kept untrimmed, whether or
    // not such a font is installed.
    if (o.FontName.trimmed().isEmpty())
        o.FontName = d.FontName;
    // A list of allowed sizes rather than a range: 3, 5 and 7 are refused too.
    if (o.TabSize != 2 && o.TabSize != 4 && o.TabSize != 6 && o.TabSize != 8)
        o.TabSize = d.TabSize;
    if (o.WrapCount < 1 || o.WrapCount > 10000)
        o.WrapCount = d.WrapCount;
    // Zero is kept and there is no upper limit; only negative depths are replaced.
    if (o.UndoBuffer < 0)
        o.UndoBuffer = d.UndoBuffer;
    if (o.RLineDigit < 1 || o.RLineDigit > 8)
        o.RLineDigit = d.RLineDigit;
}

} // namespace

// These values serve both as the starting point of a load and as the replacements in sanitize. The
// first entry of Colors and ExtMarks is the unused index 0, so {false, true, true, true, false,
// false, true} shows marks 1, 2, 3 and 6 and hides 4 and 5. Dropping that filler would shift every
// numbered key by one.
TEditorOption::TEditorOption()
    : ScrollBar(3), LineMargin(0), CharMargin(0), TopMargin(4), LeftMargin(8),
      Colors{{{clNone, clNone},
              {clWindowText, clWindow},
              {clHighlightText, clHighlight},
              {clSilver, clNone},
              {clTeal, clNone},
              {clTeal, clNone},
              {clSilver, clNone},
              {clRed, clNone},
              {clRed, clNone}}},
      Bolds(false), ExtMarks{{false, true, true, true, false, false, true}},
      FontName(QStringLiteral("ＭＳ ゴシック")), FontSize(12),
      FreeCaret(false), AutoIndent(true), AutoIndentTab(true), AutoUnindentTab(true), DragMove(true), Brief(false),
      GijiTab(false), InTab(false), TabSize(4), DefaultWrap(false), EngWrap(false), WrapLF(false), WrapCount(80),
      KinOidashi(false), KinKutou(false), KinKutouStr(QStringLiteral("、。，．,.｡､")),
      KinGyoutou(QStringLiteral("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ")),
      KinGoutMatsu(QStringLiteral("（［｛「『([{｢")), UndoBuffer(512), CancelSelect(true),
      RulerVisible(true), Ruler3D(false), RulerDigit8(false), RulerColor(clWindow), RulerNumColor(clBlack),
      RulerMarkColor(clHighlight), RLineVisible(true), RLine3D(false), RLineZaroBase(false), RLineZeroLead(false),
      RLineLineRow(false), RLineDigit(5), RLineColor(clWindow), RLineNumColor(clWindowText)
{
}

void LoadEditorOptions(TEditorOption& option, TIniGT& ini)
{
    // Reading comes first and checking second, so the check also covers values that were already
    // in the record and had no key in the file.
    visitEditorOptions(option, Reader{ini});
    sanitize(option);
}

bool SaveEditorOptions(const TEditorOption& option, TIniGT& ini)
{
    // The version is only written: loading the options does not look at it.
    ini.WriteString(QStringLiteral("General"), QStringLiteral("Version"), LumoVersionText);
    visitEditorOptions(option, Writer{ini});
    return ini.UpdateFile();
}

void LoadEditorOptions(TEditorOption& option)
{
    // Without a main window there is no ini object, and the record stays as it is, unchecked.
    if (IMainForm* form = MainForm())
        LoadEditorOptions(option, form->Ini());
}

bool SaveEditorOptions(const TEditorOption& option)
{
    IMainForm* form = MainForm();
    // A missing main window is reported as false, the same answer as a failed write.
    return form && SaveEditorOptions(option, form->Ini());
}

void ApplyEditorOptions(const TEditorOption& o, TEditor* editor)
{
    if (!editor)
        return;
    // Works on a copy of the editor's properties, so whatever is not assigned below keeps its
    // present value. The editor sees all the changes together in the single SetProp at the end.
    TEditorProp p = editor->Prop();
    // Marks shown.
    p.Marks.TabMark.Visible = o.ExtMarks[1];
    p.Marks.RetMark.Visible = o.ExtMarks[2];
    p.Marks.EofMark.Visible = o.ExtMarks[3];
    p.Marks.DBSpaceMark.Visible = o.ExtMarks[4];
    p.Marks.Underline.Visible = o.ExtMarks[5];
    // View colours by character kind: pair 1 and the bold flag.
    const QColor text = ColorToQColor(o.Colors[1].Color);
    const QColor back = ColorToQColor(o.Colors[1].BkColor);
    // All seven character kinds get the same colours and weight, so plain text looks uniform
    // whatever kind the editor assigns to it. The colours that tell items apart come from the
    // highlighter styles set by SetEditorSyntax.
    for (TEditorColor* c : {&p.Colors.Ank, &p.Colors.DBCS, &p.Colors.Int, &p.Colors.Mail, &p.Colors.Str,
                            &p.Colors.Symbol, &p.Colors.Url}) {
        c->Color = text;
        c->BkColor = back;
        c->Bold = EditorBoldStyle(o.Bolds);
    }
    p.FontColor = text;
    p.Color = back;
    // Selection is the only other pair whose background is used; from pair 3 on, only the
    // foreground goes to the marks.
    p.Colors.Select.Color = ColorToQColor(o.Colors[2].Color);
    p.Colors.Select.BkColor = ColorToQColor(o.Colors[2].BkColor);
    p.Marks.TabMark.Color = ColorToQColor(o.Colors[3].Color);
    p.Marks.RetMark.Color = ColorToQColor(o.Colors[4].Color);
    p.Marks.EofMark.Color = ColorToQColor(o.Colors[5].Color);
    p.Marks.DBSpaceMark.Color = ColorToQColor(o.Colors[6].Color);
    p.Marks.Underline.Color = ColorToQColor(o.Colors[7].Color);
    // Pair 8 (find mark) belongs to the find marks of the document editor.
    p.ScrollBars = static_cast<TEditorScrollStyle>(o.ScrollBar);
    p.Margin.Line = o.LineMargin;
    p.Margin.Character = o.CharMargin;
    p.Margin.Top = o.TopMargin;
    p.Margin.Left = o.LeftMargin;
    p.Font = QFont(o.FontName, o.FontSize);
    p.Caret.FreeCaret = o.FreeCaret;
    p.Caret.AutoIndent = o.AutoIndent;
    p.Caret.TabIndent = o.AutoIndentTab;
    p.Caret.BackSpaceUnIndent = o.AutoUnindentTab;
    p.Caret.SelMove = o.DragMove;
    p.Caret.Style = o.Brief ? csBrief : csDefault;
    p.Caret.SoftTab = o.GijiTab;
    p.Caret.InTab = o.InTab;
    p.Caret.TabSpaceCount = o.TabSize;
    p.WrapOption.WordBreak = o.EngWrap;
    p.WrapOption.FollowRetMark = o.WrapLF;
    p.WrapOption.WrapByte = o.WrapCount;
    p.WrapOption.Leading = o.KinOidashi;
    p.WrapOption.FollowPunctuation = o.KinKutou;
    // The options hold Unicode strings but these properties take code page 932 text, so the three
    // line-breaking character lists are encoded here.
    p.WrapOption.PunctuationStr = cp932::fromUnicode(o.KinKutouStr);
    p.WrapOption.FollowStr = cp932::fromUnicode(o.KinGyoutou);
    p.WrapOption.LeadStr = cp932::fromUnicode(o.KinGoutMatsu);
    p.UndoListMax = o.UndoBuffer;
    p.Ruler.Visible = o.RulerVisible;
    p.Ruler.Edge = o.Ruler3D;
    // The flag chooses the ruler's gauge range: 8 when set, else 10.
    p.Ruler.GaugeRange = o.RulerDigit8 ? 8 : 10;
    p.Ruler.BkColor = ColorToQColor(o.RulerColor);
    p.Ruler.Color = ColorToQColor(o.RulerNumColor);
    p.Ruler.MarkColor = ColorToQColor(o.RulerMarkColor);
    p.Leftbar.Visible = o.RLineVisible;
    p.Leftbar.Edge = o.RLine3D;
    p.Leftbar.ZeroBase = o.RLineZaroBase;
    p.Leftbar.ZeroLead = o.RLineZeroLead;
    p.Leftbar.ShowNumberMode = o.RLineLineRow ? nmRow : nmLine;
    p.Leftbar.Column = o.RLineDigit;
    p.Leftbar.BkColor = ColorToQColor(o.RLineColor);
    p.Leftbar.Color = ColorToQColor(o.RLineNumColor);
    editor->SetProp(p); // repaints
}

// ---- highlighter sets ---------------------------------------------------------

namespace {

// The index is not checked; callers must pass 0 to 4. The same holds for highlighterSlot and
// stylesSlot below.
QString stem(int set) { return QString::fromLatin1(HighlighterStems[std::size_t(set)]); }

QStringList wordsOf(const std::vector<std::string>& words)
{
    QStringList out;
    // Turns each byte into one character, which is right for plain ASCII words but would garble
    // double-byte ones.
    for (const std::string& w : words)
        out << QString::fromLatin1(w.c_str());
    return out;
}

QString editorFolder()
{
    // No separator is added between the two parts, so the profile folder must already end in one.
    return GetProfileFolder() + QStringLiteral("Editor/");
}

// A line list: UTF-8 when valid, else code page 932; CR LF, LF or CR. False
// (lines untouched) when the file cannot be read.
bool readLineList(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The whole file is decoded in one go, because the choice between the two encodings depends on
    // all of its bytes.
    const QByteArray bytes = f.readAll();
    QString text = DecodeSettingsText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString w = line.trimmed();
        // Blank lines are dropped, so the line break after the last word adds no empty entry:
        // "if\r\nelse\r\n" gives just "if" and "else".
        if (!w.isEmpty())
            out << w;
    }
    // Assigned only after a successful open. An empty file therefore empties the list, while one
    // that cannot be opened leaves it alone.
    lines = out;
    return true;
}

bool writeLineList(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // leaves the old list intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    f.write(bytes);
    // The result of write needs no test of its own: after a write error commit returns false.
    return f.commit();
}

// Returns a reference into a table created on first use, so callers can fill or replace the entry.
// A null entry means the highlighter of that set has not been built yet.
std::shared_ptr<const hl::SetHighlighter>& highlighterSlot(int set)
{
    static std::array<std::shared_ptr<const hl::SetHighlighter>, 5> table;
    return table[std::size_t(set)];
}

// Works like highlighterSlot, with an empty vector as the sign for "not built". buildStyles
// returns at least the unused element 0, so a built entry is not mistaken for a missing one.
std::vector<TEditorColor>& stylesSlot(int set)
{
    static std::array<std::vector<TEditorColor>, 5> table;
    return table[std::size_t(set)];
}

std::shared_ptr<hl::SetHighlighter> buildHighlighter(int set, const TEditorExtColor& c)
{
    auto h = hl::CreateHighlighter(set);
    std::vector<std::string> words;
    for (const QString& w : c.Keywords) {
        const QString t = w.trimmed();
        // Words are handed over as code page 932 bytes, not UTF-8. Blank entries are skipped here
        // as well, since a keyword list need not have come from readLineList.
        if (!t.isEmpty())
            words.push_back(cp932::fromUnicode(t).bytes());
    }
    h->setReservedWords(words);
    // Only the Perl highlighter has this switch; for the other sets the cast gives null and
    // Options[1] has no effect here.
    if (auto* perl = dynamic_cast<hl::PerlHighlighter*>(h.get()))
        perl->HereHtml = c.Options[1];
    return h;
}

std::vector<TEditorColor> buildStyles(int set, const TEditorExtColor& c)
{
    // One element more than the item count, so an item number is used directly as the index and
    // element 0 stays a default. The count must not exceed kSyntaxItemMax, the last index of the
    // colour arrays.
    std::vector<TEditorColor> styles(std::size_t(HighlighterItemCounts[std::size_t(set)]) + 1);
    for (std::size_t i = 1; i < styles.size(); ++i)
        styles[i] = {ColorToQColor(c.ForeColor[i]), ColorToQColor(c.BackColor[i]), SyntaxBoldStyle(c.Bold[i])};
    return styles;
}

} // namespace

void SetDefaultSyntaxColors(std::array<TEditorExtColor, 5>& sets)
{
    const TColor t = clWindowText;
    // Each row starts with item 1 at position 0. The rows differ in length because the sets have
    // different numbers of items.
    const std::vector<std::vector<TColor>> fore = {
        {t, clBlue, clBlue, clGreen, clMaroon, clMaroon, clPurple, clSilver, clRed, clRed, clTeal, t, t},
        {clBlue, t, t, t, clNavy, clSilver, clGreen, clTeal, clTeal, clTeal, clMaroon, clRed, clOlive, clBlue,
         clBlue, clGreen, clMaroon, clGray, clRed, clSilver},
        {clBlue, t, t, t, clNavy, clSilver, clGreen},
        {clBlue, t, t, t, clNavy, clSilver, clTeal, clGreen},
        {clBlue, t, t, t, clNavy, clSilver, clTeal, clGreen},
    };
    const char* exts[] = {"htm,html,shtml,xhtml,php,php3,php4,asp", "pl,cgi", "java,js", "c,cpp,h,hpp",
                          "pas,dpr,dfm,inc"};
    for (int k = 0; k < 5; ++k) {
        TEditorExtColor& c = sets[std::size_t(k)];
        // Resets the whole set first, so bold flags and options are off afterwards and nothing of
        // an earlier configuration survives.
        c = TEditorExtColor{};
        for (std::size_t i = 0; i <= kSyntaxItemMax; ++i) {
            // Shifts from item number to row position and uses the window text colour outside the
            // row. For set 2, which lists 7 colours, item 5 takes position 4, clNavy, while items
            // 0 and 8 to 20 get clWindowText.
            c.ForeColor[i] = i >= 1 && i <= fore[std::size_t(k)].size() ? fore[std::size_t(k)][i - 1] : t;
            c.BackColor[i] = clWindow;
        }
        c.Exts = QString::fromLatin1(exts[k]);
        c.Keywords = wordsOf(hl::DefaultReservedWords(k));
    }
}

void SetDefaultSyntaxColors() { SetDefaultSyntaxColors(EditorExtColors); }

QString KeywordFilePath(int set)
{
    return editorFolder() + QStringLiteral("Kwd") + stem(set) + QStringLiteral(".ini");
}

namespace {

// The colour file of the editor folder (made when missing) as iniFree's file.
void openColorIni(TIniGT& iniFree)
{
    // The folder is created even for a load, so that a later save finds it. The ini object is
    // still bound to Color.ini after the caller returns, so other users of it must set their own
    // file name.
    QDir().mkpath(editorFolder());
    iniFree.SetFileName(editorFolder() + QStringLiteral("Color.ini"));
}

// One pass over every key of the colour file, set by set; the visitor reads or writes.
template <typename Sets, typename Visitor>
void visitSyntaxColors(Sets& sets, Visitor&& v)
{
    for (int k = 0; k < 5; ++k) {
        // Becomes a const reference when the sets are const, which lets the save use the same
        // loop.
        auto& c = sets[std::size_t(k)];
        const QString section = QStringLiteral("Color%1").arg(k);
        // Stops at the set's own item count: colours beyond it are neither stored nor loaded.
        // Sections count from 0 and items from 1, so item 2 of set 3 is BackColor2 in section
        // Color3.
        for (int i = 1; i <= HighlighterItemCounts[std::size_t(k)]; ++i) {
            v.color(section, QStringLiteral("BackColor%1").arg(i), c.BackColor[std::size_t(i)]);
            v.color(section, QStringLiteral("ForeColor%1").arg(i), c.ForeColor[std::size_t(i)]);
            v.boolean(section, QStringLiteral("Bolds%1").arg(i), c.Bold[std::size_t(i)]);
        }
        for (int n = 1; n <= 3; ++n)
            v.boolean(section, QStringLiteral("Options%1").arg(n), c.Options[std::size_t(n)]);
        v.string(section, QStringLiteral("Exts"), c.Exts);
    }
}

} // namespace

void LoadSyntaxColors(std::array<TEditorExtColor, 5>& sets, TIniGT& iniFree)
{
    openColorIni(iniFree);
    visitSyntaxColors(sets, Reader{iniFree});
    for (int k = 0; k < 5; ++k) {
        const QString path = KeywordFilePath(k);
        // A set without a keyword file keeps the words it has, normally the defaults. A file that
        // exists but is empty leaves the set with no keywords.
        if (QFileInfo(path).isFile())
            readLineList(path, sets[std::size_t(k)].Keywords); // an unreadable file keeps the current words
    }
}

bool SaveSyntaxColors(const std::array<TEditorExtColor, 5>& sets, TIniGT& iniFree)
{
    openColorIni(iniFree);
    visitSyntaxColors(sets, Writer{iniFree});
    bool ok = true;
    // The write stands before "&& ok" so that it still runs after an earlier failure. With the
    // operands swapped, one failed file would keep the remaining sets from being written.
    for (int k = 0; k < 5; ++k)
        ok = writeLineList(KeywordFilePath(k), sets[std::size_t(k)].Keywords) && ok;
    // UpdateFile comes first for the same reason: the colours are saved even when a keyword file
    // failed.
    return iniFree.UpdateFile() && ok;
}

void LoadSyntaxColors()
{
    if (IMainForm* form = MainForm())
        LoadSyntaxColors(EditorExtColors, form->IniFree());
}

bool SaveSyntaxColors()
{
    IMainForm* form = MainForm();
    return form && SaveSyntaxColors(EditorExtColors, form->IniFree());
}

std::shared_ptr<const hl::SetHighlighter> SyntaxHighlighter(int set)
{
    // An index outside the five sets gives null here and an empty list in SyntaxStyles, so the
    // unchecked slot functions are not reached.
    if (set < 0 || set >= 5)
        return nullptr;
    auto& slot = highlighterSlot(set);
    // Built on the first request from the program-wide sets and then shared by later callers.
    // Changing EditorExtColors afterwards does not alter it; ApplySyntaxColors has to be called.
    if (!slot)
        slot = buildHighlighter(set, EditorExtColors[std::size_t(set)]);
    return slot;
}

std::vector<TEditorColor> SyntaxStyles(int set)
{
    if (set < 0 || set >= 5)
        return {};
    auto& slot = stylesSlot(set);
    if (slot.empty())
        slot = buildStyles(set, EditorExtColors[std::size_t(set)]);
    return slot;
}

void ApplySyntaxColors(const std::array<TEditorExtColor, 5>& sets)
{
    std::array<std::shared_ptr<const hl::SetHighlighter>, 5> old;
    for (int k = 0; k < 5; ++k) {
        // The old pointer is kept before the slot is overwritten. It is the only way to tell below
        // which set an editor was using, and holding it keeps the old object alive, so its address
        // cannot be reused during the comparison.
        old[std::size_t(k)] = highlighterSlot(k);
        highlighterSlot(k) = buildHighlighter(k, sets[std::size_t(k)]);
        stylesSlot(k) = buildStyles(k, sets[std::size_t(k)]);
    }
    IMainForm* form = MainForm();
    // The cache is already replaced at this point, so without a main window the new sets still
    // apply to editors set up later.
    if (!form)
        return;
    for (int tab = 0; tab < form->TabCount(); ++tab) {
        TEditor* editor = form->GetTabEditor(tab);
        if (!editor || !editor->Highlighter())
            continue;
        for (int k = 0; k < 5; ++k) {
            // Compares object identity, so an editor with a highlighter from elsewhere is left
            // alone. The null test covers sets that had not been built before this call.
            if (old[std::size_t(k)] && editor->Highlighter() == old[std::size_t(k)]) {
                // Takes highlighter and styles from the slots refilled above, so the sets passed
                // in count even when they differ from EditorExtColors.
                SetEditorSyntax(editor, k);
                break;
            }
        }
    }
}

void ApplySyntaxColors() { ApplySyntaxColors(EditorExtColors); }

int SyntaxSetForFile(const QString& path, const std::array<TEditorExtColor, 5>& sets)
{
    // A file without an extension selects the set whose list holds "なし".
    const QString ext = QFileInfo(path).suffix();
    // Only the part after the last dot is looked up, so "a.tar.gz" is searched as "gz". When
    // several sets list the same extension, the lowest index wins.
    for (int k = 0; k < 5; ++k) {
        if (ExtensionInList(ext, sets[std::size_t(k)].Exts))
            return k;
    }
    // SetEditorSyntax accepts this value and turns highlighting off, so the result can be passed
    // on unchecked.
    return -1;
}

void SetEditorSyntax(TEditor* editor, int set)
{
    if (!editor)
        return;
    if (set < 0 || set >= 5) {
        // Styles are cleared along with the highlighter, so none of the previous set's styles stay
        // behind in the editor.
        editor->SetHighlighter(nullptr);
        editor->SetHighlightStyles({});
        return;
    }
    editor->SetHighlighter(SyntaxHighlighter(set));
    editor->SetHighlightStyles(SyntaxStyles(set));
}
