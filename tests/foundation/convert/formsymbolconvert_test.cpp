/*
 * Drives the symbol conversion dialog against a real editor and checks its captions, its presets
 * and the text it leaves behind. The fixture sets known options and makes the editor the active
 * document of a fake main form. A typical test marks the selection with brackets in setText,
 * passes run() a function that clicks in the dialog, and then compares the whole text, so that
 * changes outside the selection show up too. The last test uses the same editor for the width
 * conversions, without a dialog.
 */
#include "foundation/codes/docflags.h"
#include "foundation/convert/formsymbolconvert.h"
#include "foundation/convert/widthconv.h"
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "platform/editor/editor.h"
#include "tests/foundation/convert/convtestutil.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// Starts with every rule off, so a test lists just the rules it expects on. The numbers index the
// set directly and must lie within it; naming one twice does no harm.
TSymbolRuleSet rulesOf(std::initializer_list<int> on)
{
    TSymbolRuleSet set {};
    for (const int r : on)
        set[std::size_t(r)] = true;
    return set;
}

// A real editor (never shown) as the active document of the fake main window.
class SymbolConvertTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        // The options are global, so they are kept here and put back in TearDown; otherwise a test
        // that changes them would affect the next one.
        m_saved = LumoOption;
        LumoOption = TLumoOption::Defaults();
        // Element case 1 is what makes the HTML preset choose the lower-case <br>, rule 7.
        // PresetButtons sets it to 0 and gets <BR>, rule 6.
        LumoOption.TagCase[1] = 1;
        editor = std::make_unique<TEditor>();
        form = std::make_unique<TFakeMainForm>(profileDir());
        form->documentPaths = QStringList { QStringLiteral("/w/index.html") };
        form->editors = { editor.get() };
        form->activeTab = 0;
    }
    void TearDown() override
    {
        // The installed runner refers to the argument of a run() call that has ended, so it is
        // dropped here. The form goes before the editor because it holds a plain pointer to it.
        TFormSymbolConvert::SetRunner({});
        form.reset();
        editor.reset();
        LumoOption = m_saved;
    }

    // Text with the selection between "[" and "]".
    void setText(const char* marked)
    {
        // The brackets are looked for in the converted bytes, because the offsets given to the
        // editor count bytes. Text ahead of them must not hold a double-byte character whose
        // second byte is 5B or 5D, such as ー (81 5B).
        std::string t(S(marked).bytes());
        const std::size_t open = t.find('[');
        std::int64_t start = 0;
        std::int64_t length = 0;
        if (open != std::string::npos) {
            t.erase(open, 1);
            // The search runs after "[" was removed, so the position is already that of the final
            // text. For "[<a>]", open is 0 and close is 3, which selects the 3 bytes of "<a>".
            // Without "[", start and length stay 0 and nothing is selected.
            const std::size_t close = t.find(']');
            t.erase(close, 1);
            start = std::int64_t(open);
            length = std::int64_t(close - open);
        }
        editor->SetText(SjisString(t));
        editor->SetSelStart(ed::DocOffset(start));
        editor->SetSelLength(length);
    }

    // Runs the dialog, answering it with what `answer` does to it.
    bool run(const std::function<int(TFormSymbolConvert&)>& answer)
    {
        TFormSymbolConvert::SetRunner([&](TFormSymbolConvert& dlg) {
            // The global pointer must name the dialog while it runs and be null again once Execute
            // has returned.
            EXPECT_EQ(FormSymbolConvert, &dlg);
            return answer(dlg);
        });
        const bool result = TFormSymbolConvert::Execute(nullptr);
        EXPECT_EQ(FormSymbolConvert, nullptr);
        return result;
    }

    // Has the shape that run() expects of an answer, so it can be passed as it is or called last
    // by a longer answer.
    static int clickOk(TFormSymbolConvert& dlg)
    {
        QTest::mouseClick(dlg.ButtonOk, Qt::LeftButton);
        return dlg.result();
    }

    std::unique_ptr<TEditor> editor;
    std::unique_ptr<TFakeMainForm> form;

private:
    TLumoOption m_saved;
};

TEST_F(SymbolConvertTest, CaptionsAndControls)
{
    TFormSymbolConvert dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("特殊記号を一括変換"));
    EXPECT_EQ(dlg.GroupTarget->title(), QStringLiteral("変換対象"));
    EXPECT_EQ(dlg.CheckReverse->text(), QStringLiteral("逆変換(&R)"));
    EXPECT_EQ(dlg.ButtonHTML->text(), QStringLiteral("&HTML ⇔ テキスト"));
    EXPECT_EQ(dlg.ButtonJava->text(), QStringLiteral("&JavaSCRIPT文字列"));
    EXPECT_EQ(dlg.ButtonAllOff->text(), QStringLiteral("全解除(&C)"));
    EXPECT_EQ(dlg.ButtonOk->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(dlg.ButtonOk->isDefault());
    EXPECT_EQ(dlg.ButtonCancel->text(), QStringLiteral("キャンセル"));
    // Stops the test on a wrong count, because item() gives null for a missing row and the next
    // lines use the result.
    ASSERT_EQ(dlg.CheckListTarget->count(), kSymbolRuleCount);
    EXPECT_EQ(dlg.CheckListTarget->item(0)->text(), QStringLiteral("< → &lt;"));
    EXPECT_EQ(dlg.CheckListTarget->item(9)->text(), QStringLiteral("改行 → <br />"));
}

TEST_F(SymbolConvertTest, ReverseCheckBoxSwitchesEveryCaption)
{
    TFormSymbolConvert dlg;
    dlg.show();
    // Clicked on and then off, to show that the captions follow the box in both directions.
    QTest::mouseClick(dlg.CheckReverse, Qt::LeftButton);
    ASSERT_TRUE(dlg.CheckReverse->isChecked());
    for (int rule = 0; rule < kSymbolRuleCount; ++rule)
        EXPECT_EQ(dlg.CheckListTarget->item(rule)->text(), SymbolRuleCaption(rule, true)) << rule;
    QTest::mouseClick(dlg.CheckReverse, Qt::LeftButton);
    for (int rule = 0; rule < kSymbolRuleCount; ++rule)
        EXPECT_EQ(dlg.CheckListTarget->item(rule)->text(), SymbolRuleCaption(rule, false)) << rule;
}

TEST_F(SymbolConvertTest, OpensWithTheHtmlPresetOfTheDocument)
{
    {
        // The preset is chosen when the dialog is built, so this one is closed and a second is
        // made after the document changes. With the XHTML flag set in the editor's tag, rule 9
        // (<br />) replaces rule 7 although the element case is still 1.
        TFormSymbolConvert dlg; // element names lower-case
        EXPECT_EQ(dlg.CheckedRules(), rulesOf({ 0, 1, 2, 3, 4, 5, 7 }));
    }
    editor->SetTag(SetXHTMLMode(true, editor->Tag()));
    TFormSymbolConvert dlg;
    EXPECT_EQ(dlg.CheckedRules(), rulesOf({ 0, 1, 2, 3, 4, 5, 9 }));
}

TEST_F(SymbolConvertTest, PresetButtons)
{
    TFormSymbolConvert dlg;
    dlg.show();
    // The dialog opens with the HTML rules on; the button replaces them and does not add to them.
    QTest::mouseClick(dlg.ButtonJava, Qt::LeftButton);
    EXPECT_EQ(dlg.CheckedRules(), rulesOf({ 10, 11, 12 }));
    QTest::mouseClick(dlg.ButtonAllOff, Qt::LeftButton);
    EXPECT_EQ(dlg.CheckedRules(), TSymbolRuleSet {});
    // Changed while the dialog is open, so the HTML button has to read the option at the click.
    LumoOption.TagCase[1] = 0;
    QTest::mouseClick(dlg.ButtonHTML, Qt::LeftButton);
    EXPECT_EQ(dlg.CheckedRules(), rulesOf({ 0, 1, 2, 3, 4, 5, 6 }));
}

TEST_F(SymbolConvertTest, OkConvertsOnlyTheSelection)
{
    // The selection runs from "a" to the line break. The break keeps its CR LF and gets <br> in
    // front, blanks become &nbsp;, and the <p> tags outside stay unescaped.
    setText("<p>[a<b & \"c\"\r\n]</p>");
    EXPECT_TRUE(run(clickOk));
    EXPECT_EQ(editor->Text(), S("<p>a&lt;b&nbsp;&amp;&nbsp;&quot;c&quot;<br>\r\n</p>"));
}

TEST_F(SymbolConvertTest, ReverseJavaScriptOnTheSelection)
{
    setText("a\\/b [x\\/y\\\"z\\\\] c\\/d");
    EXPECT_TRUE(run([](TFormSymbolConvert& dlg) {
        QTest::mouseClick(dlg.ButtonJava, Qt::LeftButton);
        QTest::mouseClick(dlg.CheckReverse, Qt::LeftButton);
        return clickOk(dlg);
    }));
    EXPECT_EQ(editor->Text(), S("a\\/b x/y\"z\\ c\\/d"));
}

TEST_F(SymbolConvertTest, UncheckedRulesInTheListAreNotApplied)
{
    setText("[<&>]");
    EXPECT_TRUE(run([](TFormSymbolConvert& dlg) {
        QTest::mouseClick(dlg.ButtonAllOff, Qt::LeftButton);
        // The rule number doubles as the row in the list. With just this rule on, the "&" of the
        // input stays bare and ">" alone becomes &gt;.
        dlg.CheckListTarget->item(srGt)->setCheckState(Qt::Checked);
        return clickOk(dlg);
    }));
    EXPECT_EQ(editor->Text(), S("<&&gt;"));
}

TEST_F(SymbolConvertTest, CancelAndEmptySelectionChangeNothing)
{
    setText("[<a>]");
    // Cleared after setText so that the later check shows only what the cancelled dialog did.
    editor->SetModified(false);
    EXPECT_FALSE(run([](TFormSymbolConvert& dlg) {
        QTest::mouseClick(dlg.ButtonCancel, Qt::LeftButton);
        return dlg.result();
    }));
    EXPECT_EQ(editor->Text(), S("<a>"));
    EXPECT_FALSE(editor->Modified());

    // No brackets means no selection, and then even OK reports that nothing was converted.
    setText("<a>");
    EXPECT_FALSE(run(clickOk));
    EXPECT_EQ(editor->Text(), S("<a>"));
}

TEST_F(SymbolConvertTest, WithoutDocumentNothingHappens)
{
    // The tab index stays valid, but the active tab has no editor.
    form->editors = { nullptr };
    EXPECT_FALSE(run(clickOk));
}

// ---------------------------------------------------------------------------
// The width conversions on the selection

TEST_F(SymbolConvertTest, WidthConversionTouchesOnlyTheSelection)
{
    // The selected 4 bytes grow to 6: ｶ and its mark join into ガ, and A and 1 become double-byte.
    // The half-width ｱA and ｲA around them stay.
    setText("ｱA[ｶﾞA1]ｲA");
    EXPECT_TRUE(ConvertSelection(*editor, ConvertToFullWidth));
    EXPECT_EQ(editor->Text(), S("ｱAガＡ１ｲA"));

    setText("ｱA[ｶﾞ]ｲA");
    editor->SetSelLength(0);
    EXPECT_FALSE(ConvertSelection(*editor, ConvertToFullWidth));
    EXPECT_EQ(editor->Text(), S("ｱAｶﾞｲA"));
}

} // namespace
