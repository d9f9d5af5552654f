/*
 * Checks how editor options and the five highlighter sets are loaded, saved and applied. Options
 * go through the form's Ini() to Vandrel.ini. The sets go through IniFree() to Color.ini, with the
 * words of each set in a file of their own. A set's index k links everything about it: the section
 * Color<k>, the stem of its keyword file and the number passed to SyntaxHighlighter. The sets in
 * use are held in the global EditorExtColors, and a change to them takes effect when
 * ApplySyntaxColors runs, so tests that touch them set the defaults first.
 */
#include "foundation/editoropts/editoroptions.h"
#include "foundation/fakemainform.h"
#include "foundation/folders.h"
#include "foundation/inigt.h"
#include "foundation/lumocnst.h"
#include "foundation/options.h"
#include "platform/editor/editor.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"
#include "tests/support/profileenv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Gives a test temporary profile folders and a live fake main form whose ini components work on
// them.
class EditorOptionsTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        form = std::make_unique<TFakeMainForm>(profileDir());
    }
    void TearDown() override
    {
        // The form goes before the folders, the reverse of the order in SetUp, because its ini
        // components use files there.
        form.reset();
        ProfileFoldersTest::TearDown();
    }

    // Ends in a slash, so file names can be appended directly.
    QString editorFolder() const { return programDir() + QStringLiteral("/Profiles/Default/Editor/"); }
    QString vandrelPath() const { return profileDir() + QStringLiteral("/Vandrel.ini"); }

    // A second component on the same file, as the next run would read it.
    std::unique_ptr<TIniGT> reopen(const QString& path)
    {
        auto ini = std::make_unique<TIniGT>();
        ini->SetFence(fnDoubleQuote);
        ini->SetDefaultDir(ddNone);
        ini->SetFileName(path);
        return ini;
    }

    std::unique_ptr<TFakeMainForm> form;
};

// ---- editor options -----------------------------------------------------------

TEST_F(EditorOptionsTest, FreshProfileGivesTheDefaults)
{
    TEditorOption o;
    LoadEditorOptions(o, form->Ini());
    EXPECT_EQ(o, TEditorOption());
    EXPECT_EQ(o.ExtMarks, (std::array<bool, 7>{false, true, true, true, false, false, true}));
    EXPECT_EQ(o.FontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(o.FontSize, 12);
    EXPECT_EQ(o.TabSize, 4);
    EXPECT_EQ(o.UndoBuffer, 512);
    // Colour pairs are numbered from 1, to match keys such as Colors1.
    EXPECT_EQ(o.Colors[1], (TEditorColorPair{clWindowText, clWindow}));
    EXPECT_EQ(o.Colors[2], (TEditorColorPair{clHighlightText, clHighlight}));
    EXPECT_EQ(o.Colors[3], (TEditorColorPair{clSilver, clNone}));
    EXPECT_EQ(o.Colors[8].Color, clRed);

    // What an editor shows with them.
    TEditor editor;
    // Carries the record over to a real editor, where the options appear as mark visibility, font,
    // caret and wrap settings.
    ApplyEditorOptions(o, &editor);
    const TEditorProp& p = editor.Prop();
    EXPECT_TRUE(p.Marks.TabMark.Visible);
    EXPECT_TRUE(p.Marks.RetMark.Visible);
    EXPECT_TRUE(p.Marks.EofMark.Visible);
    EXPECT_FALSE(p.Marks.DBSpaceMark.Visible);
    EXPECT_FALSE(p.Marks.Underline.Visible);
    EXPECT_EQ(p.Font.family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(p.Font.pointSize(), 12);
    EXPECT_EQ(p.Caret.TabSpaceCount, 4);
    EXPECT_EQ(p.UndoListMax, 512);
    EXPECT_EQ(p.Color, ColorToQColor(clWindow));
    EXPECT_EQ(p.Colors.Ank.Color, ColorToQColor(clWindowText));
    // These three numbers are clSilver.
    EXPECT_EQ(p.Marks.TabMark.Color, QColor(192, 192, 192));
    // The expected text is converted with Sjis, since the editor keeps its wrap characters in code
    // page 932.
    EXPECT_EQ(p.WrapOption.FollowStr, Sjis(u"、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ"));
}

TEST_F(EditorOptionsTest, SaveThenLoadGivesTheSameRecord)
{
    TEditorOption o;
    // Uses values other than the defaults, for instance a tab size of 8 instead of 4, so that a
    // key forgotten in saving or loading makes the records differ.
    o.ScrollBar = 1; o.LineMargin = 2; o.CharMargin = 1; o.TopMargin = 6; o.LeftMargin = 3;
    // Gives the pairs distinct colours: n = 2 has (2, 4, 6) on (8, 10, 12). The backgrounds of 6
    // to 8 keep their defaults because the file has no keys for them; changed ones would not come
    // back.
    for (int n = 1; n <= 8; ++n)
        o.Colors[n] = {RGBToTColor(n, 2 * n, 3 * n), n <= 5 ? RGBToTColor(4 * n, 5 * n, 6 * n) : o.Colors[n].BkColor};
    o.Bolds = true;
    o.ExtMarks = {false, false, true, false, true, true, false};
    o.FontName = QStringLiteral("ＭＳ 明朝"); o.FontSize = 14;
    o.FreeCaret = true; o.AutoIndent = false; o.AutoIndentTab = false; o.AutoUnindentTab = false;
    o.DragMove = false; o.Brief = true; o.GijiTab = true; o.InTab = true; o.TabSize = 8;
    o.DefaultWrap = true; o.EngWrap = true; o.WrapLF = true; o.WrapCount = 72;
    o.KinOidashi = true; o.KinKutou = true;
    // A quote mark inside a value and a blank at its end are what careless quoting or trimming
    // would lose.
    o.KinKutouStr = QStringLiteral("。"); o.KinGyoutou = QStringLiteral("」\"x"); o.KinGoutMatsu = QStringLiteral("「 ");
    o.UndoBuffer = 100; o.CancelSelect = false;
    o.RulerVisible = false; o.Ruler3D = true; o.RulerDigit8 = true;
    o.RulerColor = clYellow; o.RulerNumColor = clBlue; o.RulerMarkColor = clLime;
    o.RLineVisible = false; o.RLine3D = true; o.RLineZaroBase = true; o.RLineZeroLead = true; o.RLineLineRow = true;
    o.RLineDigit = 3; o.RLineColor = clAqua; o.RLineNumColor = clPurple;
    ASSERT_TRUE(SaveEditorOptions(o, form->Ini()));

    TEditorOption back;
    // Read through a second component, so the values must have reached the file and not merely the
    // form's own component.
    LoadEditorOptions(back, *reopen(vandrelPath()));
    EXPECT_EQ(back, o);
}

// The spelling of keys such as Bkolors5 and RLineZaroBase belongs to the file format. A changed
// spelling would no longer find the values in existing files.
TEST_F(EditorOptionsTest, KeysAndSectionsAreWrittenAsSpelt)
{
    TEditorOption o;
    o.TabSize = 6;
    ASSERT_TRUE(SaveEditorOptions(o, form->Ini()));
    auto ini = reopen(vandrelPath());
    const QStringList view = ini->ReadSection(QStringLiteral("EditorView"));
    EXPECT_TRUE(view.contains(QStringLiteral("Bkolors5")));
    EXPECT_FALSE(view.contains(QStringLiteral("Bkolors6")));
    EXPECT_TRUE(view.contains(QStringLiteral("Colors8")));
    EXPECT_TRUE(ini->ReadSection(QStringLiteral("EditorEdit")).contains(QStringLiteral("KinGoutMatsu")));
    EXPECT_TRUE(ini->ReadSection(QStringLiteral("EditorRuler")).contains(QStringLiteral("RLineZaroBase")));
    // The 27 keys include eight for Colors and five for Bkolors. The exact counts here and below
    // make an added or dropped key show up.
    EXPECT_EQ(view.size(), 5 + 8 + 5 + 1 + 6 + 2);
    EXPECT_EQ(ini->ReadSection(QStringLiteral("EditorEdit")).size(), 20);
    EXPECT_EQ(ini->ReadSection(QStringLiteral("EditorRuler")).size(), 14);
    // The tab size is the size itself; colours are "0x" and eight digits.
    EXPECT_EQ(ini->ReadRawString(QStringLiteral("EditorEdit"), QStringLiteral("TabSize"), QString()), QStringLiteral("6"));
    // Colors1 is clWindowText. It is stored as the system colour itself, with the high bit set and
    // index 8, and not as the RGB value it stands for at the moment.
    EXPECT_EQ(ini->ReadRawString(QStringLiteral("EditorView"), QStringLiteral("Colors1"), QString()),
              QStringLiteral("0x80000008"));
    // The same version text as the options store.
    EXPECT_EQ(ini->ReadString(QStringLiteral("General"), QStringLiteral("Version"), QString()), LumoVersionText);
}

struct BadValueCase {
    const char* name;
    const char* section;
    const char* key;
    // The raw text put into the file, which need not be a number at all.
    const char* value;
};
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class EditorOptionsBadValue : public EditorOptionsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(EditorOptionsBadValue, FallsBackToTheDefault)
{
    // Written raw, past the typed write functions, as if the file had been edited by hand.
    form->Ini().WriteRawString(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key),
                               QString::fromLatin1(GetParam().value));
    TEditorOption o;
    LoadEditorOptions(o, form->Ini());
    // Compares whole records: the bad value falls back to its default, and the other fields must
    // not be disturbed by it.
    EXPECT_EQ(o, TEditorOption());
}

// Besides zeros, negative numbers and text, these hold values that are numbers but outside the
// accepted range. A tab size of 1 is refused too and becomes 4, and a left margin of 5000 is not
// cut down to a limit but replaced by the default.
INSTANTIATE_TEST_SUITE_P(Cases, EditorOptionsBadValue, ::testing::Values(
    BadValueCase{"TabSizeZero", "EditorEdit", "TabSize", "0"},
    BadValueCase{"TabSizeAsDialogIndex", "EditorEdit", "TabSize", "1"},
    BadValueCase{"WrapCountNegative", "EditorEdit", "WrapCount", "-5"},
    BadValueCase{"UndoNegative", "EditorEdit", "UndoBuffer", "-1"},
    BadValueCase{"FontSizeZero", "EditorView", "FontSize", "0"},
    BadValueCase{"ScrollBarOutOfRange", "EditorView", "ScrollBar", "9"},
    BadValueCase{"DigitsOutOfRange", "EditorRuler", "RLineDigit", "40"},
    BadValueCase{"TopMarginNegative", "EditorView", "TopMargin", "-3"},
    BadValueCase{"LeftMarginTooLarge", "EditorView", "LeftMargin", "5000"},
    BadValueCase{"NotANumber", "EditorEdit", "TabSize", "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- highlighter sets ---------------------------------------------------------

TEST_F(EditorOptionsTest, DefaultSetsHaveTheirColoursExtensionsAndWords)
{
    std::array<TEditorExtColor, 5> sets;
    SetDefaultSyntaxColors(sets);
    // Items are counted from 1 within a set, as in the keys ForeColor1 and Bolds1.
    EXPECT_EQ(sets[0].ForeColor[2], clBlue);
    EXPECT_EQ(sets[0].ForeColor[13], clWindowText);
    EXPECT_EQ(sets[1].ForeColor[20], clSilver);
    EXPECT_EQ(sets[4].ForeColor[8], clGreen);
    EXPECT_EQ(sets[3].BackColor[1], clWindow);
    EXPECT_EQ(sets[0].Exts, QStringLiteral("htm,html,shtml,xhtml,php,php3,php4,asp"));
    EXPECT_TRUE(sets[0].Keywords.isEmpty());
    EXPECT_EQ(sets[1].Keywords.size(), 21);
    EXPECT_EQ(sets[4].Keywords.size(), 95);
    EXPECT_FALSE(sets[1].Options[1]);
    EXPECT_FALSE(sets[2].Bold[1]);
}

TEST_F(EditorOptionsTest, SaveWritesEveryKeywordFileAndTheSectionsInOrder)
{
    std::array<TEditorExtColor, 5> sets;
    SetDefaultSyntaxColors(sets);
    ASSERT_TRUE(SaveSyntaxColors(sets, form->IniFree()));
    // Builds the path by hand from the stem and compares it with KeywordFilePath, so that saving,
    // loading and the test mean the same file.
    for (int k = 0; k < 5; ++k) {
        const QString path = editorFolder() + QStringLiteral("Kwd") + QString::fromLatin1(HighlighterStems[k])
            + QStringLiteral(".ini");
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        EXPECT_EQ(KeywordFilePath(k), path);
    }
    EXPECT_EQ(QFileInfo(KeywordFilePath(0)).size(), 0); // HTML has no words, the file is there all the same
    const QByteArray perl = readAll(KeywordFilePath(1));
    EXPECT_TRUE(perl.startsWith("cmp\r\ndo\r\n"));
    // One line end for each of the 21 words, so the last line is terminated as well.
    EXPECT_EQ(perl.count("\r\n"), 21);

    auto ini = reopen(editorFolder() + QStringLiteral("Color.ini"));
    const QStringList keys = ini->ReadSection(QStringLiteral("Color2"));
    QStringList expected;
    // Set 2 has seven items with three keys each, followed by three options and the extensions, 25
    // keys in all. Comparing lists checks the order as well as the presence.
    for (int i = 1; i <= 7; ++i)
        expected << QStringLiteral("BackColor%1").arg(i) << QStringLiteral("ForeColor%1").arg(i) << QStringLiteral("Bolds%1").arg(i);
    expected << QStringLiteral("Options1") << QStringLiteral("Options2") << QStringLiteral("Options3") << QStringLiteral("Exts");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(ini->ReadRawString(QStringLiteral("Color2"), QStringLiteral("Exts"), QString()), QStringLiteral("\"java,js\""));

    // And it all reads back.
    std::array<TEditorExtColor, 5> back;
    SetDefaultSyntaxColors(back);
    // Words and extensions are emptied first, so the comparison below can succeed just if they
    // come from the files.
    for (auto& s : back) { s.Keywords.clear(); s.Exts.clear(); }
    LoadSyntaxColors(back, form->IniFree());
    EXPECT_EQ(back, sets);
}

TEST_F(EditorOptionsTest, LoadKeepsWhatTheFilesLack)
{
    // Files with a few keys are put in place before loading; whatever they lack has to come from
    // the defaults set below.
    writeAll(editorFolder() + QStringLiteral("Color.ini"),
             "[Color2]\nForeColor1=0x000000FF\nBolds1=1\n[Color1]\nOptions1=1\n");
    // A keyword file written elsewhere in code page 932.
    writeAll(editorFolder() + QStringLiteral("KwdDelphi.ini"),
             QByteArray::fromStdString(cp932::fromUtf8("begin\r\n 表示 \r\n\r\nend\r\n").bytes()));
    std::array<TEditorExtColor, 5> sets;
    SetDefaultSyntaxColors(sets);
    LoadSyntaxColors(sets, form->IniFree());
    // A TColor holds red in its lowest byte, so 0x000000FF is red.
    EXPECT_EQ(sets[2].ForeColor[1], clRed);
    EXPECT_TRUE(sets[2].Bold[1]);
    EXPECT_EQ(sets[2].Exts, QStringLiteral("java,js")); // no Exts: the default list stays
    EXPECT_EQ(sets[2].Keywords.size(), 47);             // no keyword file: the default words stay
    EXPECT_TRUE(sets[1].Options[1]);
    // Words are trimmed and blank lines dropped: four lines give three words, and the code page
    // 932 bytes are decoded properly. A file that exists replaces the default words instead of
    // adding to them.
    EXPECT_EQ(sets[4].Keywords, (QStringList{QStringLiteral("begin"), QStringLiteral("表示"), QStringLiteral("end")}));
}

TEST_F(EditorOptionsTest, ApplySyntaxColorsMovesOpenEditorsToTheNewWords)
{
    // Without an argument this works on the global sets, which earlier tests may have changed;
    // applying them rebuilds what the editors use.
    SetDefaultSyntaxColors();
    ApplySyntaxColors();
    TEditor editor;
    form->editors = {&editor};
    form->documentPaths = {QStringLiteral("/x/a.java")};
    form->activeTab = 0;
    SetEditorSyntax(&editor, SyntaxSetForFile(QStringLiteral("/x/a.java")));
    ASSERT_EQ(editor.Highlighter(), SyntaxHighlighter(2));

    std::array<hl::Item, 3> items{};
    // The comma operator runs the lexer first and then yields the class of the first character.
    // Class 2 means foo is not a keyword yet; after the change below the same call gives 1.
    EXPECT_EQ((editor.Highlighter()->lexLine("foo", 0, items.data()), items[0]), 2);

    // Edits the global sets directly. The open editor is to notice this once ApplySyntaxColors has
    // run.
    EditorExtColors[2].Keywords = QStringList{QStringLiteral("foo")};
    EditorExtColors[2].ForeColor[1] = clFuchsia;
    EditorExtColors[1].Options[1] = true;
    ApplySyntaxColors();
    // The editor has to hold the highlighter that is current now, not the one it was given before
    // the change.
    EXPECT_EQ(editor.Highlighter(), SyntaxHighlighter(2));
    EXPECT_EQ((editor.Highlighter()->lexLine("foo", 0, items.data()), items[0]), 1);
    EXPECT_EQ(SyntaxStyles(2).at(1).Color, ColorToQColor(clFuchsia));
    // Seven items plus the entry at index 0, so that an item number can be used as the index.
    EXPECT_EQ(SyntaxStyles(2).size(), 8u);
    auto perl = std::dynamic_pointer_cast<const hl::PerlHighlighter>(SyntaxHighlighter(1));
    ASSERT_TRUE(perl);
    // Option 1 of the Perl set arrives in the highlighter under this name.
    EXPECT_TRUE(perl->HereHtml);

    // Puts the shared sets back, so that later tests do not meet foo as a keyword.
    SetDefaultSyntaxColors();
    ApplySyntaxColors();
    // The form outlives this local editor and must not keep a pointer to it.
    form->editors.clear();
}

TEST_F(EditorOptionsTest, ExtensionsSelectTheSet)
{
    SetDefaultSyntaxColors();
    // The extension is compared without regard to case.
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/index.HTM")), 0);
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/run.cgi")), 1);
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/a.hpp")), 3);
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/u.pas")), 4);
    // A missing extension and an unknown one both give -1, meaning no highlighter set.
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/readme")), -1);
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/notes.txt")), -1);

    // "なし" in a list stands for the files without an extension.
    std::array<TEditorExtColor, 5> sets = EditorExtColors;
    // Changes a copy and passes it along, so the global sets stay as they are.
    sets[3].Exts = QStringLiteral("c,なし,h");
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/readme"), sets), 3);
    // A name that ends in a dot counts as having no extension.
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/Makefile."), sets), 3);
    EXPECT_EQ(SyntaxSetForFile(QStringLiteral("/d/notes.txt"), sets), -1);
}

} // namespace
