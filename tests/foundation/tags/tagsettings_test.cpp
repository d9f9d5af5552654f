/*
 * Checks the forms of the tag functions that take no settings and gather them from the global
 * options and the active document at each call. The fixture supplies a fake main window with one
 * untitled and one saved document, and restores the options afterwards. Changing an option, the
 * document flags or the active tab between two calls must show in the next result.
 */
#include "foundation/codes/docflags.h"
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "foundation/tags/tagcolor.h"
#include "foundation/tags/tagtext.h"
#include "tests/foundation/tags/tagtestutil.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace {

// The plain functions read the options and the active document when called.
class LiveTagSettings : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        m_saved = LumoOption;
        LumoOption = TLumoOption::Defaults();
        form = std::make_unique<TFakeMainForm>(profileDir());
        // Index 0 is an untitled document and index 1 a saved one; activeTab chooses between them.
        // No editors are needed, because these functions ask for paths and flags alone.
        form->documentPaths = QStringList { QStringLiteral("(無題)"), QStringLiteral("/site/docs/page.html") };
        form->editors = { nullptr, nullptr };
        form->activeTab = 1;
    }
    void TearDown() override
    {
        form.reset();
        LumoOption = m_saved;
    }

    std::unique_ptr<TFakeMainForm> form;

private:
    TLumoOption m_saved;
};

TEST_F(LiveTagSettings, OptionsActAtOnce)
{
    EXPECT_EQ(ApplyTagCase(1, S("TABLE")), S("table"));
    LumoOption.TagCase[1] = 2;
    EXPECT_EQ(ApplyTagCase(1, S("TABLE")), S("Table"));
    LumoOption.SingleQuote = true;
    EXPECT_EQ(AttributeText(S("ALIGN"), S("center"), true, true), S(" align='center'"));
    LumoOption.EndLI = false;
    EXPECT_TRUE(EndTagOmitted(S("LI")));
    // Kind 2 indents with blanks, here four of them.
    LumoOption.TagIndent = 2;
    LumoOption.TagIndentCnt = 4;
    EXPECT_EQ(GetTagIndent(), SjisString("    "));
    LumoOption.ColorName = true;
    EXPECT_EQ(ColorToText(RGBToTColor(0, 0, 0x80)), SjisString("NAVY"));
}

TEST_F(LiveTagSettings, XhtmlModeOfTheActiveDocument)
{
    int flags = 0;
    // The lambdas refer to a local variable, so they must be removed before the test returns.
    SetActiveDocumentFlagsAccess([&] { return flags; }, [&](int f) { flags = f; });
    LumoOption.TagCase[1] = 0;
    LumoOption.EndLI = false;
    EXPECT_EQ(ApplyTagCase(1, S("br")), S("BR"));
    EXPECT_EQ(EmptyElementSuffix(), SjisString());
    EXPECT_TRUE(EndTagOmitted(S("li")));
    // Upper case and the omitted </li> are still set in the options; XHTML mode has to win over
    // both.
    flags = SetXHTMLMode(true, flags);
    EXPECT_EQ(ApplyTagCase(1, S("BR")), S("br"));
    EXPECT_EQ(EmptyElementSuffix(), SjisString(" /"));
    EXPECT_FALSE(EndTagOmitted(S("li")));
    EXPECT_EQ(BooleanAttributeText(S("CHECKED")), S(" checked=\"checked\""));
    SetActiveDocumentFlagsAccess({}, {});
}

TEST_F(LiveTagSettings, LinksFollowTheActiveDocument)
{
    EXPECT_EQ(MakeLinkPath(QStringLiteral("/site/img/Logo.PNG")), S("../img/logo.png"));
    EXPECT_EQ(LinkPathToFileName(S("../img/logo.png")), QStringLiteral("/site/img/logo.png"));
    // Without a folder to start from, no relative path can be built, and the bare file name is
    // left.
    form->activeTab = 0; // untitled
    EXPECT_EQ(MakeLinkPath(QStringLiteral("/site/img/Logo.PNG")), S("logo.png"));
    LumoOption.AutoLower = false;
    EXPECT_EQ(MakeLinkPath(QStringLiteral("/site/img/Logo.PNG")), S("Logo.PNG"));
}

} // namespace
