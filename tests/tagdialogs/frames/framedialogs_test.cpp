// The frame tag dialogs: the tag text each writes for its options, the size
// list and the placeholders of FRAMESET, and re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/frames/framedialogs.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Base of the frame tests: registers the frame dialogs by class name, so that tests can create
// them by name, and starts each test from the same option values.
class FrameDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        // The expected tags contain values that no case sets, so the options must not carry over
        // changes from elsewhere.
        LumoOption = TLumoOption::Defaults();
        RegisterFrameTagDialogs();
    }
    void TearDown() override
    {
        // The mode is switched through m_editor, so this comes before the base class tears down.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }

public:
    // The start and end text of a dialog after set.
    template <class T>
    std::pair<std::string, std::string> texts(const char* className, const std::function<void(T&)>& set)
    {
        std::unique_ptr<QDialog> dialog = CreateTagDialog(className, nullptr);
        auto* d = dynamic_cast<T*>(dialog.get());
        EXPECT_NE(d, nullptr);
        if (!d)
            return {};
        d->FormShow();
        if (set)
            set(*d);
        SjisString start, end;
        d->GetTagString(0, start);
        d->GetTagString(1, end);
        return { U(start), U(end) };
    }
};

// The end text expected for a FRAME, which has no closing tag: the dialog answers this marker
// instead of an empty text.
const char* const kNothing = "<!--**nothing**-->";

using FrameCase = TagTextCase;

class FrameDialogTable : public FrameDialogTest, public ::testing::WithParamInterface<FrameCase> {};

// A row gives the dialog class, the XHTML and upper case flags, an optional function that sets the
// controls, and the expected start and end texts. An empty function shows what an untouched dialog
// writes.
TEST_P(FrameDialogTable, WritesTheTagOfItsOptions)
{
    expectNewTag(GetParam());
}

using FS = TFormTagFrameSet;
using F = TFormTagFrame;
using IF = TFormTagIFrame;

// Builds a size list through the controls: entry 0 adds a percentage (30 gives "30%"), entry 1 a
// plain number (200), entry 3 a "*". The combo box is left on entry 3, and a caller relies on
// that.
void addPieces(FS& d)
{
    d.ComboAddDiv->setCurrentIndex(0);
    d.EditAddDiv->SetValue(30);
    d.ButtonAddDiv->click();
    d.ComboAddDiv->setCurrentIndex(1);
    d.EditAddDiv->SetValue(200);
    d.ButtonAddDiv->click();
    d.ComboAddDiv->setCurrentIndex(3);
    d.ButtonAddDiv->click();
}

// The end text of a FRAMESET holds more than the closing tag: placeholders and the NOFRAMES block
// go there, ahead of </frameset>, so they come after the start tag in the document.
INSTANTIATE_TEST_SUITE_P(FrameSet, FrameDialogTable,
    ::testing::Values(
        FrameCase { "frameset_default", "TFormTagFrameSet", false, false, {}, "<frameset cols=\"\" title=\"\">\r\n",
            "\r\n</frameset>\r\n" },
        FrameCase { "frameset_three_pieces_frames", "TFormTagFrameSet", false, false, with<FS>([](FS& d) {
                        addPieces(d);
                        EXPECT_EQ(d.EditSize->text(), QStringLiteral("30%, 200, *"));
                        // The "*" entry chosen last takes no number, so the number field is off.
                        EXPECT_FALSE(d.EditAddDiv->isEnabled());
                        // Asks for placeholders, one for each piece of the size list: "30%, 200,
                        // *" has three pieces and yields three frame tags.
                        d.CheckExtra->setChecked(true);
                        d.CheckTitle->setChecked(false);
                    }),
            "<frameset cols=\"30%, 200, *\">\r\n",
            "\t<frame src=\"\" title=\"\" name=\"\">\r\n\t<frame src=\"\" title=\"\" name=\"\">\r\n"
            "\t<frame src=\"\" title=\"\" name=\"\">\r\n</frameset>\r\n" },
        FrameCase { "frameset_empty_list_still_one_placeholder_xhtml", "TFormTagFrameSet", true, false, with<FS>([](FS& d) {
                        // With an empty size list there are no pieces to count, yet one
                        // placeholder is written. In XHTML it also gets an id beside the name and
                        // closes itself with " />".
                        d.CheckExtra->setChecked(true);
                    }),
            "<frameset cols=\"\" title=\"\">\r\n",
            "\t<frame src=\"\" title=\"\" name=\"\" id=\"\" />\r\n</frameset>\r\n" },
        FrameCase { "frameset_rows_todo_noframes_upper", "TFormTagFrameSet", false, true, with<FS>([](FS& d) {
                        d.RadioRows->setChecked(true);
                        // Typed straight into the field, without blanks: the list is written as it
                        // stands, and its two pieces give two placeholders.
                        d.EditSize->setText(QStringLiteral("*,*"));
                        d.CheckExtra->setChecked(true);
                        // Entry 1 writes a comment to be replaced by hand in place of each empty
                        // frame tag.
                        d.ComboExtra->setCurrentIndex(1);
                        d.CheckNoFrames->setChecked(true);
                        d.CheckFrameBorder->setChecked(true);
                        d.RadioBorderNo->setChecked(true);
                        // Only the box is ticked; the 3 in the expected tag is the value the field
                        // starts with.
                        d.CheckBorderWidth->setChecked(true);
                        d.CheckBorderColor->setChecked(true);
                        // The upper case option reaches the colour as well, so "Red" becomes RED.
                        d.ColorBorderColor->SetText(QStringLiteral("Red"));
                        d.EditTitle->setText(QStringLiteral("目次"));
                    }),
            "<FRAMESET ROWS=\"*,*\" FRAMEBORDER=\"0\" BORDER=\"3\" BORDERCOLOR=\"RED\" TITLE=\"目次\">\r\n",
            "\t<!-- TODO: このコメントを FRAME または FRAMESET タグに置き換えてください -->\r\n"
            "\t<!-- TODO: このコメントを FRAME または FRAMESET タグに置き換えてください -->\r\n"
            "\r\n\t<NOFRAMES>\r\n\t\t<BODY>\r\n\t\t<!-- TODO: ここにフレーム未対応ブラウザで表示する内容を書いてください -->\r\n"
            "\t\t</BODY>\r\n\t</NOFRAMES>\r\n</FRAMESET>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// A FRAME is a single tag, so each row expects the marker as its end text.
INSTANTIATE_TEST_SUITE_P(Frame, FrameDialogTable,
    ::testing::Values(
        FrameCase { "frame_default", "TFormTagFrame", false, false, {}, "<frame src=\"\" title=\"\" name=\"\">",
            kNothing },
        FrameCase { "frame_xhtml_name_as_id", "TFormTagFrame", true, false, with<F>([](F& d) {
                        d.EditSRC->SetText(QStringLiteral("menu.html"));
                        // One field feeds two attributes: in XHTML the name is repeated as id, in
                        // HTML it is written as name alone.
                        d.EditName->setText(QStringLiteral("menu"));
                        d.CheckTitle->setChecked(false);
                        // XHTML allows no attribute without a value, hence noresize="noresize";
                        // the HTML row below expects the bare NORESIZE.
                        d.CheckNoResize->setChecked(true);
                    }),
            "<frame src=\"menu.html\" name=\"menu\" id=\"menu\" noresize=\"noresize\" />", kNothing },
        FrameCase { "frame_everything_upper", "TFormTagFrame", false, true, with<F>([](F& d) {
                        // Ticks the boxes without touching their fields, so the margins of 8, the
                        // border of 1 and the colour #000000 are the dialog's starting values.
                        for (QCheckBox* b : { d.CheckHSpace, d.CheckVSpace, d.CheckNoResize, d.CheckFrameBorder,
                                 d.CheckBorderColor, d.CheckScrolling })
                            b->setChecked(true);
                        d.RadioScrollNo->setChecked(true);
                        // Upper case applies to tag names, attribute names and keywords such as
                        // NO, but not to a name the user typed: "Main" stays.
                        d.EditName->setText(QStringLiteral("Main"));
                    }),
            "<FRAME SRC=\"\" TITLE=\"\" NAME=\"Main\" MARGINWIDTH=\"8\" MARGINHEIGHT=\"8\" NORESIZE FRAMEBORDER=\"1\" "
            "BORDERCOLOR=\"#000000\" SCROLLING=\"NO\">",
            kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(IFrame, FrameDialogTable,
    ::testing::Values(
        FrameCase { "iframe_default", "TFormTagIFrame", false, false, {}, "<iframe src=\"\" name=\"\" title=\"\">",
            "</iframe>" },
        FrameCase { "iframe_sizes_align_transparent", "TFormTagIFrame", false, false, with<IF>([](IF& d) {
                        d.CheckWidth->setChecked(true);
                        // Entry 1 makes the number a percentage, so 80 is written as "80%". The
                        // height keeps its starting entry and value and comes out as a plain 100.
                        d.ComboWidth->setCurrentIndex(1);
                        d.EditWidth->SetValue(80);
                        d.CheckHeight->setChecked(true);
                        d.CheckAlign->setChecked(true);
                        d.ComboAlign->setCurrentIndex(4);
                        d.CheckTransparency->setChecked(true);
                        d.CheckName->setChecked(false);
                        d.CheckTitle->setChecked(false);
                    }),
            "<iframe src=\"\" width=\"80%\" height=\"100\" align=\"right\" allowtransparency=\"true\">", "</iframe>" },
        FrameCase { "iframe_xhtml", "TFormTagIFrame", true, true, with<IF>([](IF& d) {
                        // This row sets both flags, and XHTML wins: the tag is in lower case
                        // despite the upper case option. Being a paired element, it ends in ">"
                        // and keeps its closing tag even in XHTML.
                        d.EditName->setText(QStringLiteral("box"));
                        d.CheckTitle->setChecked(false);
                        // No scroll choice is made, so the starting one, auto, is written.
                        d.CheckScrolling->setChecked(true);
                    }),
            "<iframe src=\"\" name=\"box\" id=\"box\" scrolling=\"auto\">", "</iframe>" }),
    [](const auto& info) { return std::string(info.param.name); });

using ReEditCase = TagReEditCase;

class FrameReEditTable : public FrameDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

// A row gives the source tag, the XHTML flag, a function that runs on the opened dialog, and the
// tag expected afterwards. That function may only check the controls, which shows what an
// unchanged re-edit writes, or change them first.
TEST_P(FrameReEditTable, OpensItsDialogAndReplacesTheTag)
{
    expectReEdit(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameReEditTable,
    ::testing::Values(
        ReEditCase { "frameset_rows_stay_rows", "<FRAMESET ROWS=\"*,2*\" BORDER=2 data-x=\"go()\">", false,
            with<FS>([](FS& d) {
                // The attribute found in the tag picks the radio button. BORDER=2 gains quotes on
                // the way back, and the unknown data-x is carried along.
                EXPECT_TRUE(d.RadioRows->isChecked());
                EXPECT_EQ(d.EditSize->text(), QStringLiteral("*,2*"));
                EXPECT_TRUE(d.CheckBorderWidth->isChecked());
                // A new FRAMESET writes an empty title by default, but here the source has none,
                // so the box must be off or the re-edit would add one.
                EXPECT_FALSE(d.CheckTitle->isChecked());
                // Placeholders and NOFRAMES belong to the end text, and a re-edit replaces only
                // the start tag, so these two are disabled.
                EXPECT_FALSE(d.CheckExtra->isEnabled());
                EXPECT_FALSE(d.CheckNoFrames->isEnabled());
            }),
            "<frameset rows=\"*,2*\" border=\"2\" data-x=\"go()\">" },
        ReEditCase { "frameset_cols_to_rows", "<frameset cols=\"50%,*\">", false,
            with<FS>([](FS& d) { d.RadioRows->setChecked(true); }), "<frameset rows=\"50%,*\">" },
        ReEditCase { "frame_xhtml_id_and_unknown", "<frame src=\"a.html\" name=\"n\" id=\"n\" data-k=\"1\" />", true,
            with<F>([](F& d) {
                // The id equals the name and is covered by the name field, so it must come back
                // once and not a second time among the unknown attributes.
                EXPECT_TRUE(d.CheckName->isChecked());
                EXPECT_EQ(d.EditName->text(), QStringLiteral("n"));
                EXPECT_EQ(d.EditSRC->Text(), QStringLiteral("a.html"));
            }),
            "<frame src=\"a.html\" name=\"n\" id=\"n\" data-k=\"1\" />" },
        ReEditCase { "frame_scrolling_untouched_value_kept", "<frame src=x scrolling=Yes frameborder=no>", false,
            with<F>([](F& d) {
                // The value is matched regardless of case, so "Yes" selects the button, but as
                // nobody touched it the source spelling is written back. The same holds for
                // frameborder=no. The order is the dialog's own: frameborder now precedes
                // scrolling.
                EXPECT_TRUE(d.CheckScrolling->isChecked());
                EXPECT_TRUE(d.RadioScrollYes->isChecked());
                EXPECT_TRUE(d.CheckFrameBorder->isChecked());
            }),
            "<frame src=\"x\" frameborder=\"no\" scrolling=\"Yes\">" },
        ReEditCase { "iframe_width_percent_and_transparency", "<iframe src=\"p.html\" width=\"50%\" ALLOWTRANSPARENCY=True>",
            false,
            with<IF>([](IF& d) {
                EXPECT_TRUE(d.CheckWidth->isChecked());
                // "50%" is split over two controls: entry 1 for the unit and 50 for the number.
                EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                EXPECT_EQ(d.EditWidth->IntValue(), 50);
                // "True" ticks the box and keeps its spelling. The next row holds "false", which
                // leaves the box off, yet the attribute must survive because the box was not
                // touched.
                EXPECT_TRUE(d.CheckTransparency->isChecked());
                EXPECT_FALSE(d.CheckName->isChecked());
            }),
            "<iframe src=\"p.html\" width=\"50%\" allowtransparency=\"True\">" },
        ReEditCase { "iframe_other_transparency_kept_unchecked", "<iframe src=\"p.html\" allowtransparency=\"false\">",
            false, with<IF>([](IF& d) { EXPECT_FALSE(d.CheckTransparency->isChecked()); }),
            "<iframe src=\"p.html\" allowtransparency=\"false\">" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDialogTest, TitleAndNameAreLentToTheCommonAttributesAndWrittenOnce)
{
    // XHTML is needed here: only then is the frame's name also written as an id, which is what the
    // common attributes get to see.
    SetXHTMLMode(*m_editor, true);
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagFrame", nullptr);
    auto& d = dynamic_cast<TFormTagFrame&>(*dialog);
    d.FormShow();
    d.EditTitle->setText(QStringLiteral("旧"));
    d.EditName->setText(QStringLiteral("n1"));
    // Takes the place of the common attributes dialog. On entry the record must already hold what
    // was typed in the frame dialog: the title as Title and the name as Id.
    SetCommonParamEditor([](TCommonParam& p) {
        EXPECT_TRUE(p.UseTitle);
        EXPECT_EQ(U(p.Title), "旧");
        EXPECT_EQ(U(p.Id), "n1");
        p.Title = S("新");
        p.Id = S("n2");
        // The frame dialog has no field of its own for the class, so this value can reach the tag
        // only through the common attributes.
        p.UseClass = true;
        p.ClassAttr = S("c");
        return true;
    });
    // Lends title and name to the record, runs the callback and, as it answers true, copies both
    // back into the edits.
    d.ButtonCommonClick();
    EXPECT_EQ(d.EditTitle->text(), QStringLiteral("新"));
    EXPECT_EQ(d.EditName->text(), QStringLiteral("n2"));
    SjisString start;
    d.GetTagString(0, start);
    // Title and id each appear once, with the new values, although both the dialog's fields and
    // the common record have held them. Writing them from both sides would give duplicate
    // attributes.
    EXPECT_EQ(U(start), "<frame src=\"\" title=\"新\" name=\"n2\" id=\"n2\" class=\"c\" />");
}

} // namespace
