// The binder helpers, the one registration per dialog and the hooks of the
// model tag dialogs, through real dialogs re-editing real tags.

#include "foundation/controls/dialedit.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/controls/colorpane.h"
#include "platform/ui/messagebox.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tests/foundation/codes/codes_testutil.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// One dialog with every binder kind, in this attribute order.
class TFormTagSample : public TFormModelTagDialog {
public:
    // The order of the Bind calls is the order in which attributes are written. In the
    // edited_values case the tag has no title2, and once CheckTitle is ticked the attribute comes
    // out in front of size, because its Bind call stands first. Moving a Bind call therefore
    // changes the expected tags in the table below.
    explicit TFormTagSample(QWidget* owner = nullptr)
        : TFormModelTagDialog("SAMPLE", true, owner)
    {
        QGridLayout* grid = AddGrid();
        CheckTitle = NewCheck("CheckTitle", QStringLiteral("題"));
        EditTitle = new QLineEdit;
        CheckSize = NewCheck("CheckSize", QStringLiteral("太さ"));
        EditSize = NewDial("EditSize", 0, 999, 3);
        CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置"));
        RadioLeft = NewRadio("RadioLeft", QStringLiteral("左"));
        // The last argument makes this the default button. It stays chosen when the tag's align
        // value matches neither keyword, as with align="justify".
        RadioCenter = NewRadio("RadioCenter", QStringLiteral("中央"), true);
        CheckType = NewCheck("CheckType", QStringLiteral("種類"));
        // The rows run parallel to the keywords given to BindKeywordCombo below: row 1 stands for
        // a, row 2 for A. Both lists have to be changed together.
        ComboType = NewList("ComboType", { QStringLiteral("[1]"), QStringLiteral("[a]"), QStringLiteral("[A]") });
        CheckWidth = NewCheck("CheckWidth", QStringLiteral("横幅"));
        EditWidth = NewDial("EditWidth", 0, 9999, 100);
        ComboWidth = NewList("ComboWidth", { QStringLiteral("ピクセル"), QStringLiteral("パーセント") }, 1);
        CheckColor = NewCheck("CheckColor", QStringLiteral("色"));
        FrameColor = new TFrameColor;
        CheckFace = NewCheck("CheckFace", QStringLiteral("書体"));
        ComboFace = new THistoryComboBox;
        CheckSrc = NewCheck("CheckSrc", QStringLiteral("ファイル"));
        FieldSrc = new TFilePickerField;
        CheckNoShade = NewCheck("CheckNoShade", QStringLiteral("影なし"));
        AddGridRow(grid, CheckTitle, { EditTitle });
        AddGridRow(grid, CheckSize, { EditSize });
        AddGridRow(grid, CheckAlign, { RadioLeft, RadioCenter });
        AddGridRow(grid, CheckType, { ComboType });
        AddGridRow(grid, CheckWidth, { EditWidth, ComboWidth });
        AddGridRow(grid, CheckColor, { FrameColor });
        AddGridRow(grid, CheckFace, { ComboFace });
        AddGridRow(grid, CheckSrc, { FieldSrc });
        AddGridRow(grid, CheckNoShade, {});
        BindText("TITLE2", CheckTitle, EditTitle);
        BindDial("SIZE", CheckSize, EditSize);
        BindKeywordRadios("ALIGN", CheckAlign, { { RadioLeft, "LEFT" }, { RadioCenter, "CENTER" } });
        // Two of the keywords differ in case alone, so matching has to respect case here: type="a"
        // must select row 1, and choosing row 2 must write A.
        BindKeywordCombo("TYPE", CheckType, ComboType, { "1", "a", "A" }, false, true);
        // The units run parallel to the rows of ComboWidth, the empty one meaning a bare number.
        // 80% is split into 80 and row 1; switching to row 0 writes width="80".
        BindNumberUnit("WIDTH", CheckWidth, EditWidth, ComboWidth, { "", "%" });
        BindColor("COLOR", CheckColor, FrameColor);
        BindHistoryCombo("FACE", CheckFace, ComboFace);
        BindFilePicker("SRC", CheckSrc, FieldSrc);
        BindFlag("NOSHADE", CheckNoShade);
    }

    QCheckBox *CheckTitle, *CheckSize, *CheckAlign, *CheckType, *CheckWidth, *CheckColor, *CheckFace, *CheckSrc,
        *CheckNoShade;
    QLineEdit* EditTitle;
    TDialEdit *EditSize, *EditWidth;
    QRadioButton *RadioLeft, *RadioCenter;
    QComboBox *ComboType, *ComboWidth;
    TFrameColor* FrameColor;
    THistoryComboBox* ComboFace;
    TFilePickerField* FieldSrc;
};

struct BinderCase {
    const char* name;
    const char* tag;                               // re-edited
    // Runs before OK is pressed, so one function can both check the values shown and change them.
    // An empty function is accepted, and OK is then pressed on the untouched dialog.
    std::function<void(TFormTagSample&)> shown;    // checks what the dialog shows, then edits
    const char* written;                           // the tag OK writes back
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const BinderCase& c, std::ostream* os) { *os << c.name; }

class BinderTable : public TagDialogTest, public ::testing::WithParamInterface<BinderCase> {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        RegisterModelTagDialog<TFormTagSample>("TFormTagSample");
    }
    void TearDown() override
    {
        // Registering an empty function takes the dialog out again, so the registration does not
        // leak into tests that run later in the same process.
        RegisterTagDialog("TFormTagSample", {});
        TagDialogTest::TearDown();
    }
};

// Re-edits the selected tag in the sample dialog (the element routed to it as
// a registered handler would be), runs check on the shown dialog and presses OK.
void reEditInSample(TEditor& editor, const std::function<void(TFormTagSample&)>& check)
{
    // The runner stands in for the modal loop: it receives the dialog, and what it returns counts
    // as the dialog's result. It captures check by copy because it is stored and not taken out
    // before this function returns.
    SetDialogRunner([check](QDialog& shown) {
        auto* d = dynamic_cast<TFormTagSample*>(&shown);
        EXPECT_NE(d, nullptr);
        // With a dialog of another class the test has already failed; returning Rejected ends the
        // re-edit without using the null pointer.
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_TRUE(d->ReEdit);
        if (check)
            check(*d);
        // Pressing the button, rather than calling accept(), sends the run through the dialog's
        // own OK step, which writes the tag. If that step refuses, the dialog stays open and
        // result() keeps the value it had.
        d->ButtonOK->click();
        return d->result();
    });
    // Only the selection is parsed, so the caller must have selected the whole tag beforehand.
    THTMLAnalyzer parsed(editor.SelText());
    parsed.Parse(true, true, -1);
    // The target is filled in by hand, which leads straight to the sample dialog without depending
    // on how SAMPLE would be routed otherwise.
    ReEditTarget target;
    target.kind = ReEditTarget::Handler;
    target.dialog = "TFormTagSample";
    target.element = SjisString("SAMPLE");
    TagDialogReEditHandler("TFormTagSample")(parsed, target);
}

TEST_P(BinderTable, ReEditShowsTheValuesAndWritesBackWhatWasNotTouched)
{
    const BinderCase& c = GetParam();
    // Selects from offset 0 over the full length, since the selection is both what gets parsed and
    // what OK replaces.
    setText(c.tag, 0, int(S(c.tag).size()));
    reEditInSample(*m_editor, c.shown);
    EXPECT_EQ(text(), c.written);
}

INSTANTIATE_TEST_SUITE_P(Table, BinderTable,
    ::testing::Values(
        BinderCase { "nothing_touched",
            "<sample title2=\"t\" size=\"05\" align=\"Left\" type=\"a\" width=\"80%\" color=\"Red\" face=\"A, B\" "
            "src=\"a.png\" noshade data-k=\"v\">",
            [](TFormTagSample& d) {
                EXPECT_EQ(d.EditTitle->text(), QStringLiteral("t"));
                // The dial shows 5 for size="05", yet the tag comes back with 05. A value is
                // rewritten when its control was changed, not because the control would spell it
                // differently.
                EXPECT_EQ(d.EditSize->text(), QStringLiteral("5"));
                // Keywords for the radio buttons match without regard to case: Left finds LEFT,
                // and the tag keeps its own spelling as long as the button is not changed.
                EXPECT_TRUE(d.RadioLeft->isChecked());
                EXPECT_EQ(d.ComboType->currentIndex(), 1);
                EXPECT_EQ(d.EditWidth->text(), QStringLiteral("80"));
                EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                EXPECT_EQ(d.FrameColor->Text(), QStringLiteral("Red"));
                EXPECT_EQ(d.ComboFace->currentText(), QStringLiteral("A, B"));
                EXPECT_EQ(d.FieldSrc->Text(), QStringLiteral("a.png"));
                EXPECT_TRUE(d.CheckNoShade->isChecked());
                EXPECT_TRUE(d.EditSize->isEnabled());
            },
            "<sample title2=\"t\" size=\"05\" align=\"Left\" type=\"a\" width=\"80%\" color=\"Red\" face=\"A, B\" "
            "src=\"a.png\" noshade data-k=\"v\">" },
        BinderCase { "edited_values_follow_the_rules",
            "<sample size=\"05\" align=\"Left\" type=\"a\" width=\"80%\" color=\"Red\">",
            [](TFormTagSample& d) {
                // A changed dial writes its plain number, so the leading zero of 05 is gone and
                // size="7" comes out.
                d.EditSize->SetValue(7);
                d.RadioCenter->setChecked(true);
                d.ComboType->setCurrentIndex(2);
                d.ComboWidth->setCurrentIndex(0);
                // The colour is written in lower case, #ff00ff, whereas the A chosen for type
                // keeps its case.
                d.FrameColor->SetText(QStringLiteral("#FF00FF"));
                // The tag has no title2, so the box starts unticked. Text typed into the field
                // would not be written without this tick.
                d.CheckTitle->setChecked(true);
                d.EditTitle->setText(QStringLiteral("題"));
            },
            "<sample title2=\"題\" size=\"7\" align=\"center\" type=\"A\" width=\"80\" color=\"#ff00ff\">" },
        BinderCase { "absent_attributes_are_unchecked_and_disable_their_controls", "<sample>",
            [](TFormTagSample& d) {
                // The object name in the message tells which box of the loop failed.
                for (QCheckBox* box : { d.CheckTitle, d.CheckSize, d.CheckAlign, d.CheckColor, d.CheckNoShade })
                    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
                EXPECT_FALSE(d.EditSize->isEnabled());
                // Asks the controls inside the compound fields, because those are what the user
                // clicks; the disabled state has to reach them.
                EXPECT_FALSE(d.FrameColor->ColorName->isEnabled());
                EXPECT_FALSE(d.FieldSrc->Button->isEnabled());
            },
            "<sample>" },
        BinderCase { "values_the_controls_cannot_show_pass_through",
            "<sample size=\"big\" align=\"justify\" type=\"I\" width=\"50px\">",
            [](TFormTagSample& d) {
                // A value that is no number is read as 0. The tag must still come back with "big",
                // so OK may not take the shown 0 for an edit.
                EXPECT_EQ(d.EditSize->text(), QStringLiteral("0"));
                EXPECT_TRUE(d.RadioCenter->isChecked()); // the default stays
                EXPECT_EQ(d.ComboType->currentIndex(), 0);
                // The 50px value ends in neither known unit, so the row of the empty unit is shown
                // and the text passes through unchanged.
                EXPECT_EQ(d.ComboWidth->currentIndex(), 0);
            },
            "<sample size=\"big\" align=\"justify\" type=\"I\" width=\"50px\">" },
        BinderCase { "unchecking_drops_the_attribute", "<sample size=\"2\" noshade>",
            [](TFormTagSample& d) {
                // The tick alone decides whether an attribute is present. The dial still holds 2,
                // but size is dropped.
                d.CheckSize->setChecked(false);
                d.CheckNoShade->setChecked(false);
            },
            "<sample>" }),
    [](const auto& info) { return std::string(info.param.name); });

// Registers the sample dialog itself, since TagDialogTest, unlike BinderTable, does not do so. The
// matching removal is the last statement.
TEST_F(TagDialogTest, NotTouchedBytesOfAModelDialogStayAndChangedTextsMustFitTheCode)
{
    RegisterModelTagDialog<TFormTagSample>("TFormTagSample");
    // The tag is given as raw bytes so that the attribute values are exactly these. Its size() is
    // a byte count, which is what the selection below needs.
    const std::string tag = hx("'<sample title2=\"' 87 90 '\" face=\"x' 81 ' y\">'");
    setBytes(SjisString(tag), 0, int(tag.size()));
    reEditInSample(*m_editor, {});
    // Compares bytes, not decoded text: decoding and encoding a value again could change its bytes
    // while it still reads the same. Untouched values must be copied, not converted.
    EXPECT_EQ(hexOf(m_editor->Text().view()), hexOf(tag));

    // A typed character the document cannot hold keeps the dialog open.
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    setBytes(SjisString(tag), 0, int(tag.size()));
    // CP932 has no code for this letter. OK has to refuse the edit, leave the document as it was
    // and show a message, which the responder above answers.
    reEditInSample(*m_editor, [](TFormTagSample& d) { d.EditTitle->setText(QStringLiteral("한")); });
    EXPECT_EQ(hexOf(m_editor->Text().view()), hexOf(tag));
    EXPECT_EQ(answer.requests().size(), 1u);
    RegisterTagDialog("TFormTagSample", {});
}

// The hooks: OK allowed by a rule of the dialog, controls locked by re-editing,
// an OK step of its own.
class TFormTagHooked : public TFormModelTagDialog {
public:
    explicit TFormTagHooked(QWidget* owner = nullptr)
        : TFormModelTagDialog("HOOK", false, owner)
    {
        CheckA = NewCheck("CheckA", QStringLiteral("A"));
        Level = NewDial("Level", 1, 6, 1);
        AddGridRow(AddGrid(), CheckA, { Level });
        BindFlag("A", CheckA);
        // Level has no Bind call, so it contributes nothing to the tag, which stays <hook a>. It
        // is here to show the lock: usable in a new dialog, disabled when re-editing.
        LockOnReEdit({ Level });
    }
    // Follows the tick box directly. Nothing in this class refreshes the button, so the base class
    // has to ask again when the box is clicked.
    bool OkAllowed() const override { return CheckA->isChecked(); }
    // The call to the base method is what writes the tag. Without it the count would go up but the
    // document would stay as it was.
    void ButtonOKClick() override
    {
        ++okSteps;
        TFormModelTagDialog::ButtonOKClick();
    }
    // Copies the level out of the target so that the test can see the hook ran before the dialog
    // was handed to the runner.
    void PrepareReEdit(const ReEditTarget& target) override { level = target.level; }

    QCheckBox* CheckA;
    TDialEdit* Level;
    int okSteps = 0;
    int level = 0;
};

TEST_F(TagDialogTest, HooksEnableOkLockControlsAndAddToOk)
{
    TFormTagHooked fresh;
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_FALSE(fresh.ButtonOK->isEnabled());
    EXPECT_TRUE(fresh.Level->isEnabled());
    // Clicks near the left edge, on the tick mark. The middle of a check box stretched by its
    // layout can lie outside the part that reacts to the mouse.
    QTest::mouseClick(fresh.CheckA, Qt::LeftButton, {}, QPoint(6, fresh.CheckA->height() / 2));
    EXPECT_TRUE(fresh.ButtonOK->isEnabled());
    // Puts the caret behind the x with nothing selected, so OK inserts the tag there instead of
    // replacing text.
    setText("x", 1, 0);
    QTest::mouseClick(fresh.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(fresh.okSteps, 1);
    EXPECT_EQ(text(), "x<hook a>");
    fresh.hide();

    RegisterModelTagDialog<TFormTagHooked>("TFormTagHooked");
    setText("<hook a>", 0, 8);
    // Neither -1 nor the member's initial 0 equals the 4 expected below, so a runner or hook that
    // did not run shows up as a failure.
    int level = -1;
    bool locked = false;
    // Copies what it needs into locals, because the test has no access to the dialog once the
    // handler has returned. Casting to a reference throws if another class is shown.
    SetDialogRunner([&](QDialog& shown) {
        auto& d = dynamic_cast<TFormTagHooked&>(shown);
        level = d.level;
        locked = !d.Level->isEnabled();
        return int(QDialog::Rejected);
    });
    THTMLAnalyzer parsed(m_editor->SelText());
    parsed.Parse(true, true, -1);
    ReEditTarget target;
    target.level = 4;
    TagDialogReEditHandler("TFormTagHooked")(parsed, target);
    EXPECT_EQ(level, 4);
    EXPECT_TRUE(locked);
    RegisterTagDialog("TFormTagHooked", {});
    // Confirms that registering an empty function really removes the handler, which the clean-up
    // of the other tests relies on.
    EXPECT_FALSE(TagDialogReEditHandler("TFormTagHooked"));
}

TEST(TagDialogParse, NumbersAndKeywords)
{
    // Surrounding blanks are ignored and text that is no number gives 0, so a caller cannot tell
    // such text from a written 0.
    EXPECT_EQ(ReEditNumber(S("12")), 12);
    EXPECT_EQ(ReEditNumber(S(" 7 ")), 7);
    EXPECT_EQ(ReEditNumber(S("x")), 0);
    // The result is an index into the list, or -1 for no match. Case is ignored unless the last
    // argument is true: "i" then passes over "I" at index 1 and gives 2.
    EXPECT_EQ(MatchKeyword(S("right"), { "LEFT", "CENTER", "RIGHT" }), 2);
    EXPECT_EQ(MatchKeyword(S("i"), { "1", "I", "i" }, true), 2);
    EXPECT_EQ(MatchKeyword(S("middle"), { "LEFT", "CENTER" }), -1);
}

} // namespace
