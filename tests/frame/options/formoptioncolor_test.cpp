/*
 * Changes keywords, file extensions, colours and switches in the syntax colour dialog, whose tabs
 * each show one of five sets. The dialog edits working copies, which Sets() exposes: OK moves them
 * into the global EditorExtColors and the settings file, Cancel drops them. As that global
 * outlives a test, the fixture puts it back afterwards.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/options/formoptioncolor.h"
#include "foundation/controls/colorpane.h"
#include "foundation/lumocnst.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

class FormOptionColorTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        // Saved before the base set-up and restored after the base tear-down, so whatever the
        // window does to the colours in between is undone as well.
        m_saved = EditorExtColors;
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        EditorExtColors = m_saved;
        ApplySyntaxColors();
    }
    std::array<TEditorExtColor, 5> m_saved;
};

TEST_F(FormOptionColorTest, EditedWordsSurviveATabChangeAndOkStoresEverySet)
{
    TFormOptionColor d(window.get());
    EXPECT_EQ(d.Shown(), 0);
    d.MemoReserveWords->setPlainText(QStringLiteral("alpha\nbeta"));
    d.TabControl->setCurrentIndex(1);
    EXPECT_EQ(d.Shown(), 1);
    EXPECT_TRUE(d.CheckOption->isVisibleTo(&d)) << "the here-document switch is Perl's";
    d.CheckOption->setChecked(!EditorExtColors[1].Options[1]);
    d.EditExt->setText(QStringLiteral("pl,pm"));
    d.TabControl->setCurrentIndex(0);
    EXPECT_FALSE(d.CheckOption->isVisibleTo(&d));
    EXPECT_EQ(d.MemoReserveWords->toPlainText(), QStringLiteral("alpha\nbeta"));

    // List rows count from 0 and colour slots from 1, so row 2 edits ForeColor[3] and Bold[3].
    d.ListBoxColor->setCurrentRow(2);
    d.ColorFore->SetColor(clRed);
    d.CheckBold->setChecked(!EditorExtColors[0].Bold[3]);
    // The expected values are worked out before OK, since OK overwrites the very array they are
    // derived from.
    const bool perlOption = !EditorExtColors[1].Options[1];
    const bool bold = !EditorExtColors[0].Bold[3];
    d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    EXPECT_EQ(EditorExtColors[0].Keywords, (QStringList { QStringLiteral("alpha"), QStringLiteral("beta") }));
    EXPECT_EQ(EditorExtColors[0].ForeColor[3], clRed);
    EXPECT_EQ(EditorExtColors[0].Bold[3], bold);
    EXPECT_EQ(EditorExtColors[1].Exts, QStringLiteral("pl,pm"));
    EXPECT_EQ(EditorExtColors[1].Options[1], perlOption);

    // What was saved is what the next start reads.
    std::array<TEditorExtColor, 5> back;
    // Defaults first, then the stored values over them, so an edit that was not saved would show
    // up as a default.
    SetDefaultSyntaxColors(back);
    LoadSyntaxColors(back, window->IniFree());
    EXPECT_EQ(back[0].ForeColor[3], clRed);
    EXPECT_EQ(back[0].Keywords, EditorExtColors[0].Keywords);
    EXPECT_EQ(back[1].Exts, QStringLiteral("pl,pm"));
}

TEST_F(FormOptionColorTest, UnitingBackgroundsAndCancelling)
{
    const auto before = EditorExtColors;
    TFormOptionColor d(window.get());
    d.TabControl->setCurrentIndex(2);
    // This button gives all items of the shown set, 1 up to the set's item count, the background
    // of the editor's colour pair 1.
    d.findChild<QPushButton*>(QStringLiteral("ButtonForeColor"))->click();
    for (int i = 1; i <= HighlighterItemCounts[2]; ++i)
        EXPECT_EQ(d.Sets()[2].BackColor[std::size_t(i)], EditorOption.Colors[1].BkColor) << i;
    EXPECT_EQ(d.ColorBack->Color(), EditorOption.Colors[1].BkColor);
    d.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    EXPECT_EQ(EditorExtColors, before);
}

} // namespace
