// The BODY and SCRIPT dialogs: their text for the options, and re-editing.

#include "foundation/codes/docflags.h"
#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/page/pagedialogs.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Fixture for the BODY, SCRIPT and page skeleton dialogs. It fixes the options on which their
// starting state depends and returns the document to HTML mode afterwards.
class PageDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        LumoOption = TLumoOption::Defaults();
        // These three are set on top of the defaults because rows without a step rely on them: the
        // first BODY row expects five colours and the first SCRIPT row expects a language
        // attribute.
        LumoOption.BodyColor = true;
        LumoOption.ScriptLang = true;
        LumoOption.BodyGene = false;
        RegisterPageTagDialogs();
    }
    void TearDown() override
    {
        // Some rows and the XHTML DOCTYPE test leave the document in XHTML mode, so it is reset
        // while the editor is still in use.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }

};

using PageCase = TagTextCase;

// One parametrised class serves the Body, Script and Skeleton tables; they differ in their rows,
// not in how a row is checked.
class PageDialogTable : public PageDialogTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageDialogTable, WritesTheTagOfItsOptions)
{
    expectNewTag(GetParam());
}

using B = TFormTagBodyOnly;
using S = TFormTagScript;

// The closing text of a row is what goes behind the selection. Line breaks are part of the
// comparison: the body tags are set off from the contents by CR LF pairs.
INSTANTIATE_TEST_SUITE_P(Body, PageDialogTable,
    ::testing::Values(
        PageCase { "body_colours", "TFormTagBodyOnly", false, false, {},
            "<body bgcolor=\"#ffffff\" text=\"#000000\" link=\"#0000ff\" alink=\"#ff0000\" vlink=\"#800080\">\r\n\r\n",
            "\r\n\r\n</body>\r\n" },
        PageCase { "body_background_margins_netscape_upper", "TFormTagBodyOnly", false, true, with<B>([](B& d) {
                       // The colours start out checked, so they are cleared to leave the
                       // background and margin attributes alone in the tag.
                       for (QCheckBox* c : { d.Body.CheckBodyBGColor, d.Body.CheckBodyText, d.Body.CheckBodyLink,
                                d.Body.CheckBodyALink, d.Body.CheckBodyVLink })
                           c->setChecked(false);
                       d.Body.CheckBodyBackGround->setChecked(true);
                       d.Body.EditBodyBackGround->SetText(QStringLiteral("img/bg.gif"));
                       d.Body.CheckBodyBgFixed->setChecked(true);
                       d.Body.CheckNoScroll->setChecked(true);
                       d.Body.CheckMarginLeft->setChecked(true);
                       // The top and bottom margins are checked without a value and are therefore
                       // expected as 0.
                       d.Body.EditMarginLeft->SetValue(5);
                       d.Body.CheckMarginTop->setChecked(true);
                       d.Body.CheckMarginBottom->setChecked(true);
                       // The Netscape box repeats margins under a second name: LEFTMARGIN 5 gives
                       // MARGINWIDTH 5 and TOPMARGIN 0 gives MARGINHEIGHT 0. The bottom margin
                       // gets no such partner.
                       d.Body.CheckMarginNetscape->setChecked(true);
                   }),
            "<BODY BACKGROUND=\"img/bg.gif\" BGPROPERTIES=\"FIXED\" SCROLL=\"NO\" LEFTMARGIN=\"5\" MARGINWIDTH=\"5\" "
            "TOPMARGIN=\"0\" MARGINHEIGHT=\"0\" BOTTOMMARGIN=\"0\">\r\n\r\n",
            "\r\n\r\n</BODY>\r\n" },
        PageCase { "body_right_margin_follows_left", "TFormTagBodyOnly", false, false, with<B>([](B& d) {
                       d.Body.CheckBodyBGColor->setChecked(false);
                       d.Body.CheckBodyText->setChecked(false);
                       d.Body.CheckBodyLink->setChecked(false);
                       d.Body.CheckBodyALink->setChecked(false);
                       d.Body.CheckBodyVLink->setChecked(false);
                       d.Body.CheckMarginLeft->setChecked(true);
                       d.Body.CheckMarginRight->setChecked(true);
                       // The right margin depends on the left one. Clearing the left box must
                       // clear the right box and disable the Netscape box, which leaves a plain
                       // body tag.
                       d.Body.CheckMarginLeft->setChecked(false);
                       EXPECT_FALSE(d.Body.CheckMarginRight->isChecked());
                       EXPECT_FALSE(d.Body.CheckMarginNetscape->isEnabled());
                   }),
            "<body>\r\n\r\n", "\r\n\r\n</body>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// These rows show how the script contents are wrapped: the wrapper depends on the language, on
// XHTML mode and on whether the script lies in a file of its own.
INSTANTIATE_TEST_SUITE_P(Script, PageDialogTable,
    ::testing::Values(
        PageCase { "script_javascript", "TFormTagScript", false, false, {},
            "<script language=\"JavaScript\" type=\"text/javascript\">\r\n<!--\r\n", "\r\n// -->\r\n</script>\r\n" },
        PageCase { "script_vbscript_by_type", "TFormTagScript", false, true, with<S>([](S& d) {
                       d.CheckScript->setChecked(false);
                       // With the language box off, the type alone decides. Entry 6 is
                       // text/vbscript, so the closing line starts with an apostrophe, the
                       // VBScript comment sign, instead of two slashes.
                       d.ComboType->setCurrentIndex(6);
                   }),
            "<SCRIPT TYPE=\"text/vbscript\">\r\n<!--\r\n", "\r\n' -->\r\n</SCRIPT>\r\n" },
        PageCase { "script_xhtml_cdata_defer", "TFormTagScript", true, false, with<S>([](S& d) {
                       // In XHTML the contents go into a CDATA section instead of an HTML comment.
                       // Attributes need a value there, so defer is written as defer="defer".
                       d.CheckDefer->setChecked(true);
                   }),
            "<script language=\"JavaScript\" type=\"text/javascript\" defer=\"defer\">\r\n<![CDATA[\r\n",
            "\r\n// ]]>\r\n</script>\r\n" },
        PageCase { "script_external_file_no_wrapper", "TFormTagScript", false, false, with<S>([](S& d) {
                       d.CheckScript->setChecked(false);
                       // With a source file there is nothing to wrap, so the end tag follows the
                       // start tag without comment lines or breaks between them. The type keeps
                       // its initial value.
                       d.CheckSrc->setChecked(true);
                       d.EditSrc->SetText(QStringLiteral("js/main.js"));
                       d.CheckEvent->setChecked(true);
                       d.EditEvent->setText(QStringLiteral("onclick"));
                   }),
            "<script type=\"text/javascript\" src=\"js/main.js\" event=\"onclick\">", "</script>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

using K = TFormTagBody;

// These rows build a whole page. The opening text runs from the DOCTYPE to the point where the
// contents start, and the closing text ends the document.
INSTANTIATE_TEST_SUITE_P(Skeleton, PageDialogTable,
    ::testing::Values(
        PageCase { "skeleton_default", "TFormTagBody", false, false, with<K>([](K& d) {
                       // A bare & in the title has to be escaped, so "題 & 副題" is written as "題
                       // &amp; 副題".
                       d.EditTitle->setText(QStringLiteral("題 & 副題"));
                       // The background colour is left checked, so bgcolor is the one attribute
                       // expected in the body tag.
                       for (QCheckBox* c : { d.Body.CheckBodyText, d.Body.CheckBodyLink, d.Body.CheckBodyALink,
                                d.Body.CheckBodyVLink })
                           c->setChecked(false);
                   }),
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
            "<html lang=\"ja\">\r\n\r\n<head>\r\n"
            "\t<meta http-equiv=\"content-type\" content=\"text/html; charset=Shift_JIS\">\r\n"
            "\t<title>題 &amp; 副題</title>\r\n</head>\r\n\r\n<body bgcolor=\"#ffffff\">\r\n\r\n",
            "\r\n\r\n</body>\r\n\r\n</html>\r\n" },
        PageCase { "skeleton_xhtml11_no_lang_no_meta", "TFormTagBody", true, false, with<K>([](K& d) {
                       // Both identifiers are typed with their quotes and go behind PUBLIC
                       // unchanged. For XHTML 1.1 the html tag has xml:lang but no lang, and the
                       // encoding is given in the XML declaration with no content-type meta.
                       d.ComboDocType->setEditText(QStringLiteral(
                           "\"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\""));
                       d.Body.CheckBodyBGColor->setChecked(false);
                       for (QCheckBox* c : { d.Body.CheckBodyText, d.Body.CheckBodyLink, d.Body.CheckBodyALink,
                                d.Body.CheckBodyVLink })
                           c->setChecked(false);
                       d.RadioRIDXNo->setChecked(true);
                       // The delay is not set here, so the 10 in the refresh tag is the dialog's
                       // initial value.
                       d.CheckAutoReload->setChecked(true);
                   }),
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
            "<html xml:lang=\"ja\" xmlns=\"http://www.w3.org/1999/xhtml\">\r\n\r\n<head>\r\n"
            "\t<meta http-equiv=\"refresh\" content=\"10\" />\r\n"
            "\t<meta name=\"robots\" content=\"noindex\" />\r\n"
            "\t<title></title>\r\n</head>\r\n\r\n<body>\r\n\r\n",
            "\r\n\r\n</body>\r\n\r\n</html>\r\n" },
        PageCase { "skeleton_frameset_base_links_upper", "TFormTagBody", false, true, with<K>([](K& d) {
                       // A Frameset DOCTYPE changes the shape of the page: there is no body tag,
                       // and the closing text holds a comment at the place for the FRAMESET tag.
                       d.ComboDocType->setEditText(QStringLiteral("\"-//W3C//DTD HTML 4.01 Frameset//EN\""));
                       // Without the language the html tag stays bare, and without the character
                       // set box there is no content-type meta.
                       d.CheckLanguage->setChecked(false);
                       d.CheckKanji->setChecked(false);
                       d.CheckBaseHREF->setChecked(true);
                       d.CheckBaseTarget->setChecked(true);
                       d.EditBaseTarget->setText(QStringLiteral("_top"));
                       d.CheckGenerator->setChecked(true);
                       // The head has its own fixed order: the style sheet link is expected after
                       // the mail link, although its box is set first here.
                       d.CheckBoxCSS->setChecked(true);
                       d.EditCSS->SetText(QStringLiteral("a.css"));
                       d.CheckMetaMail->setChecked(true);
                       d.EditMetaMail->setText(QStringLiteral("mailto:a@b.jp"));
                       // Two separate choices end up in one robots tag: index allowed and links
                       // not followed give "INDEX,NOFOLLOW".
                       d.RadioRIDXAccept->setChecked(true);
                       d.RadioLinkNo->setChecked(true);
                   }),
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\r\n<HTML>\r\n\r\n<HEAD>\r\n"
            "\t<BASE HREF=\"http://\" TARGET=\"_top\">\r\n"
            "\t<META NAME=\"GENERATOR\" CONTENT=\"Quorvane Creator Ver.1.20β2\">\r\n"
            "\t<META NAME=\"ROBOTS\" CONTENT=\"INDEX,NOFOLLOW\">\r\n"
            "\t<LINK REV=\"MADE\" HREF=\"mailto:a@b.jp\">\r\n"
            "\t<LINK REL=\"STYLESHEET\" TYPE=\"text/css\" HREF=\"a.css\">\r\n"
            "\t<TITLE></TITLE>\r\n</HEAD>\r\n\r\n",
            "<!-- TODO: ここに FRAMESET タグを挿入してください -->\r\n\r\n</HTML>\r\n" },
        PageCase { "skeleton_sound_embed_basefont", "TFormTagBody", false, false, with<K>([](K& d) {
                       // With DOCTYPE, language and character set off, the page starts directly
                       // with a bare html tag and the head holds just the empty title.
                       d.CheckDocType->setChecked(false);
                       d.CheckLanguage->setChecked(false);
                       d.CheckKanji->setChecked(false);
                       for (QCheckBox* c : { d.Body.CheckBodyBGColor, d.Body.CheckBodyText, d.Body.CheckBodyLink,
                                d.Body.CheckBodyALink, d.Body.CheckBodyVLink })
                           c->setChecked(false);
                       d.CheckBaseFont->setChecked(true);
                       // The sound tags belong to the body, so they are expected after the body
                       // tag and still in front of the selected text.
                       d.CheckBgSound->setChecked(true);
                       d.EditBgsound->SetText(QStringLiteral("bgm.mid"));
                       d.RadioBgSoundInfinite->setChecked(true);
                       // Checking the box without setting a volume writes the initial value,
                       // volume="0".
                       d.CheckSoundVolume->setChecked(true);
                       d.CheckEmbed->setChecked(true);
                       d.EditEmbed->SetText(QStringLiteral("se.wav"));
                       // The repeat choice gives loop="1"; autostart and hidden are expected as
                       // true without being touched.
                       d.RadioEmbedRepeat->setChecked(true);
                   }),
            "<html>\r\n\r\n<head>\r\n\t<title></title>\r\n</head>\r\n\r\n<body>\r\n\r\n"
            "<basefont size=\"3\">\r\n<bgsound src=\"bgm.mid\" loop=\"infinite\" volume=\"0\">\r\n"
            "<embed src=\"se.wav\" loop=\"1\" autostart=\"true\" hidden=\"true\">\r\n",
            "\r\n\r\n</body>\r\n\r\n</html>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing an XHTML DOCTYPE switches the document to XHTML mode before the
// page is built: the declaration comes first and empty elements end with " />".
TEST_F(PageDialogTest, XhtmlDoctypeSwitchesTheDocumentFirst)
{
    // The whole text is selected. The length is taken from what ::S returns, not from the literal,
    // and the leading colons are needed because S alone means TFormTagScript in this namespace.
    setText("中身", 0, int(::S("中身").size()));
    // The runner takes the place of the modal loop: it enters the DOCTYPE, presses OK as a user
    // would and hands back the dialog's result.
    SetDialogRunner([](QDialog& d) {
        auto& k = dynamic_cast<TFormTagBody&>(d);
        k.ComboDocType->setEditText(QStringLiteral(
            "\"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\""));
        k.ButtonOK->click();
        return d.result();
    });
    ASSERT_TRUE(ExecuteTagDialog("TFormTagBody"));
    EXPECT_TRUE(IsXHTMLMode(*m_editor));
    const std::string t = text();
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the text begins with the XML declaration.
    EXPECT_EQ(t.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n", 0), 0u) << t;
    // XHTML 1.0 expects lang and xml:lang together, whereas the XHTML 1.1 row above has xml:lang
    // alone.
    EXPECT_NE(t.find("<html lang=\"ja\" xml:lang=\"ja\" xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string::npos) << t;
    // The " />" shows that the mode was already switched when the head was built.
    EXPECT_NE(t.find("charset=Shift_JIS\" />"), std::string::npos) << t;
    // The selected text must survive between the body tags, with an empty line on either side.
    EXPECT_NE(t.find("\r\n\r\n中身\r\n\r\n</body>"), std::string::npos) << t;
}

using ReEditCase = TagReEditCase;

// Runs the re-edit rows on the page fixture, so the same fixed options apply as for new tags.
class PageReEditTable : public PageDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

TEST_P(PageReEditTable, OpensItsDialogAndReplacesTheTag)
{
    expectReEdit(GetParam());
}

// The expected text is the opening tag alone: re-editing replaces that tag and adds no line
// breaks, script wrappers or end tag.
INSTANTIATE_TEST_SUITE_P(Page, PageReEditTable,
    ::testing::Values(
        ReEditCase { "body_colour_fixed_scroll_netscape",
            "<BODY BGCOLOR=White BGPROPERTIES=scroll SCROLL=no LEFTMARGIN=3 MARGINWIDTH=3 data-x=\"1\">", false,
            with<B>([](B& d) {
                EXPECT_TRUE(d.Body.CheckBodyBGColor->isChecked());
                // New body tags start with a text colour, but this tag has none, so the box must
                // be off and no text attribute may be added.
                EXPECT_FALSE(d.Body.CheckBodyText->isChecked());
                // The box stands for the value fixed. Another value leaves it off, and
                // bgproperties="scroll" is written back behind the attributes the dialog handles.
                EXPECT_FALSE(d.Body.CheckBodyBgFixed->isChecked());
                EXPECT_TRUE(d.Body.CheckNoScroll->isChecked());
                // The box is on because MARGINWIDTH equals LEFTMARGIN, both being 3. In the next
                // row 4 differs from 3, so the box stays off and the marginwidth is kept as it
                // was.
                EXPECT_TRUE(d.Body.CheckMarginNetscape->isChecked());
                EXPECT_EQ(d.Body.EditMarginLeft->IntValue(), 3);
            }),
            "<body bgcolor=\"White\" scroll=\"no\" leftmargin=\"3\" marginwidth=\"3\" bgproperties=\"scroll\" data-x=\"1\">" },
        ReEditCase { "body_other_marginwidth_kept", "<body leftmargin=\"3\" marginwidth=\"4\">", false,
            with<B>([](B& d) { EXPECT_FALSE(d.Body.CheckMarginNetscape->isChecked()); }),
            "<body leftmargin=\"3\" marginwidth=\"4\">" },
        ReEditCase { "script_no_wrappers", "<SCRIPT LANGUAGE=VBScript src=\"x.vbs\" defer data-k=1>", false,
            with<S>([](S& d) {
                EXPECT_TRUE(d.CheckScript->isChecked());
                EXPECT_EQ(d.ComboScript->currentText(), QStringLiteral("VBScript"));
                // The tag has no type, so none may be added, although a new script tag starts with
                // one.
                EXPECT_FALSE(d.CheckType->isChecked());
                EXPECT_TRUE(d.CheckSrc->isChecked());
                // A defer without a value counts as checked and is written back without one, since
                // this document is not XHTML.
                EXPECT_TRUE(d.CheckDefer->isChecked());
            }),
            "<script language=\"VBScript\" src=\"x.vbs\" defer data-k=\"1\">" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
