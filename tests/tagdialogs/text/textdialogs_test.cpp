// The text and structure tag dialogs: the tag text each writes for its
// options, and re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/text/textdialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

class TextDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        LumoOption = TLumoOption::Defaults();
        RegisterTextTagDialogs();
    }
    void TearDown() override
    {
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }
};

struct TextCase {
    const char* name;
    const char* dialog;                      // class name
    bool xhtml;
    bool upper;                              // element, attribute and value names upper case
    std::function<void(QDialog&)> set;       // the options chosen in the dialog
    const char* start;
    const char* end;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextDialogTable : public TextDialogTest, public ::testing::WithParamInterface<TextCase> {};

template <class T>
std::function<void(QDialog&)> with(std::function<void(T&)> f)
{
    return [f](QDialog& d) { f(dynamic_cast<T&>(d)); };
}

TEST_P(TextDialogTable, WritesTheTagOfItsOptions)
{
    const TextCase& c = GetParam();
    SetXHTMLMode(*m_editor, c.xhtml);
    for (int kind = 1; kind <= 3; ++kind)
        LumoOption.TagCase[std::size_t(kind)] = c.upper ? 0 : 1;
    std::unique_ptr<QDialog> dialog = CreateTagDialog(c.dialog, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto* tagDialog = dynamic_cast<TFormTagDialog*>(dialog.get());
    ASSERT_NE(tagDialog, nullptr);
    tagDialog->FormShow();
    if (c.set)
        c.set(*dialog);
    SjisString start;
    SjisString end;
    tagDialog->GetTagString(0, start);
    tagDialog->GetTagString(1, end);
    EXPECT_EQ(U(start), c.start);
    EXPECT_EQ(U(end), c.end);
}

const char* const kNothing = "<!--**nothing**-->";

INSTANTIATE_TEST_SUITE_P(BRClear, TextDialogTable,
    ::testing::Values(
        TextCase { "br_default", "TFormTagBRClear", false, false, {}, "<br clear=\"all\">", kNothing },
        TextCase { "br_left_upper", "TFormTagBRClear", false, true,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.RadioClearLeft->setChecked(true); }),
            "<BR CLEAR=\"LEFT\">", kNothing },
        TextCase { "br_right_xhtml", "TFormTagBRClear", true, true,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.RadioClearRight->setChecked(true); }),
            "<br clear=\"right\" />", kNothing },
        TextCase { "br_unchecked", "TFormTagBRClear", false, false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.CheckClear->setChecked(false); }), "<br>",
            kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

struct ReEditCase {
    const char* name;
    const char* tag;
    bool xhtml;
    std::function<void(QDialog&)> shown; // checks and edits the shown dialog
    const char* written;
};

void PrintTo(const ReEditCase& c, std::ostream* os) { *os << c.name; }

class TextReEditTable : public TextDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

TEST_P(TextReEditTable, OpensItsDialogAndReplacesTheTag)
{
    const ReEditCase& c = GetParam();
    SetXHTMLMode(*m_editor, c.xhtml);
    const std::string doc = std::string("x") + c.tag + "y";
    setText(doc.c_str(), 1, int(S(c.tag).size()));
    bool shown = false;
    SetDialogRunner([&](QDialog& d) {
        shown = true;
        EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" (再編集)")));
        if (c.shown)
            c.shown(d);
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK")))
            ok->click();
        return d.result();
    });
    ModifyTagText(m_editor->SelText());
    EXPECT_TRUE(shown);
    EXPECT_EQ(text(), std::string("x") + c.written + "y");
}

INSTANTIATE_TEST_SUITE_P(BRClear, TextReEditTable,
    ::testing::Values(
        ReEditCase { "br_left_chosen", "<br clear=\"left\">", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) {
                EXPECT_TRUE(d.CheckClear->isChecked());
                EXPECT_TRUE(d.RadioClearLeft->isChecked());
                d.RadioClearRight->setChecked(true);
            }),
            "<br clear=\"right\">" },
        ReEditCase { "br_without_clear_unchecks", "<br>", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { EXPECT_FALSE(d.CheckClear->isChecked()); }), "<br>" },
        ReEditCase { "br_unknown_value_kept_untouched", "<BR CLEAR=none class=k>", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { EXPECT_TRUE(d.RadioClearAll->isChecked()); }),
            "<br clear=\"none\" class=\"k\">" },
        ReEditCase { "br_xhtml_slash_written_again", "<br clear=\"all\" />", true, {}, "<br clear=\"all\" />" },
        ReEditCase { "br_html_slash_dropped", "<br clear=\"all\" />", false, {}, "<br clear=\"all\">" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
