/*
 * Exercises opening pages in browsers, external tools and the tag reference, from the option slots
 * down to the launch itself. The tests fill slots of the global LumoOption, call an opening
 * function, and then look either at the TLaunch records a fake launcher collected or at the
 * arguments a real shell script wrote to disk. The fixture swaps the global options and launcher
 * before a test and puts them back afterwards, so a test has to choose the real launcher before it
 * opens anything. Table tests and plain tests cover the address conversion, the DDE strings, the
 * argument splitting and the page names.
 */
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "platform/sys/beep.h"
#include "platform/ui/messagebox.h"
#include "tests/foundation/tags/tagtestutil.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Options saved and restored around each test; launches recorded instead of
// started unless a test asks for the real launcher.
class BrowserTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        // The options must be copied before the next line overwrites them with defaults, or
        // TearDown would put the defaults back instead of the earlier state.
        m_saved = LumoOption;
        LumoOption = TLumoOption::Defaults();
        // The fake launcher reports success without starting anything. It captures this, so it
        // must not outlive the fixture; SetLauncher hands back the launcher it replaces, which
        // TearDown reinstalls.
        m_previous = SetLauncher([this](const TLaunch& l) {
            launches.push_back(l);
            return true;
        });
        sys::SetBeepMuted(true);
        sys::ResetBeepCount();
    }
    void TearDown() override
    {
        SetLauncher(m_previous);
        LumoOption = m_saved;
    }

    // An empty launcher selects the real one. The replaced fake is dropped here, since m_previous
    // already holds what TearDown needs, and launches stays empty from then on.
    void useRealLauncher() { SetLauncher({}); }

    // A program that writes its arguments, each ended by a NUL byte, to
    // <folder>/args.out (through a temporary file, so the file is whole once it exists).
    QString writeStub()
    {
        // Both the folder and the script name hold a blank, so a program path split at blanks
        // would not start the script.
        const QString path = tempPath(QStringLiteral("stub browser/record args.sh"));
        writeAll(path, QByteArray("#!/bin/sh\n"
                                  "out=\"$(dirname \"$0\")/args.out\"\n"
                                  "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$out.tmp\"\n"
                                  "mv \"$out.tmp\" \"$out\"\n"));
        // The script has to be executable by its owner, or the real launcher could not start it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Polls for up to ten seconds for the file the stub renames into place, then cuts it at the
    // NUL bytes. An empty argument survives as an empty string: the bytes a, NUL, NUL give "a" and
    // "". The result depends only on the file existing, so output of an earlier run must be
    // removed before a second launch.
    QStringList waitForArguments()
    {
        const QString out = tempPath(QStringLiteral("stub browser/args.out"));
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(out) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        QByteArray bytes = readAll(out);
        QStringList args;
        while (!bytes.isEmpty()) {
            const qsizetype nul = bytes.indexOf('\0');
            // Bytes after the last NUL are not a finished argument and are left out; leaving the
            // loop here also keeps it from running forever.
            if (nul < 0)
                break;
            args << QString::fromUtf8(bytes.left(nul));
            bytes.remove(0, nul + 1);
        }
        return args;
    }

    // Filled by the fake launcher in call order, so an index here is the number of the launch
    // within the test.
    std::vector<TLaunch> launches;

private:
    TLumoOption m_saved;
    TLauncher m_previous;
};

// Blanks, both kinds of quotes, a semicolon and two forms of command substitution: a shell, or a
// second splitting pass, would break this name up or run parts of it.
const QString kAwkwardName = QStringLiteral("/tmp/my \"quoted\" page's copy; $(rm -rf x) `id`.html");

// The quotes around %1 belong to the option text and disappear, while those inside the file name
// arrive untouched, giving exactly three arguments.
TEST_F(BrowserTest, StubBrowserGetsTheFileAsOneArgument)
{
    useRealLauncher();
    LumoOption.BrowserPath[2] = writeStub();
    LumoOption.BrowserOpt[2] = QStringLiteral("--new-window \"%1\" -x");
    ASSERT_TRUE(OpenInBrowser(kAwkwardName, 2));
    EXPECT_EQ(waitForArguments(), (QStringList { QStringLiteral("--new-window"), kAwkwardName, QStringLiteral("-x") }));
}

// With a DDE mode set, the option text plays no part: "--ignored" must not show up among the
// arguments.
TEST_F(BrowserTest, StubBrowserByTheDdeWayGetsTheAddressOnly)
{
    useRealLauncher();
    LumoOption.BrowserPath[1] = writeStub();
    LumoOption.BrowserOpt[1] = QStringLiteral("--ignored \"%1\"");
    LumoOption.BrowserDDE[1] = 2;
    ASSERT_TRUE(OpenInBrowser(kAwkwardName, 1));
    EXPECT_EQ(waitForArguments(), QStringList { kAwkwardName });
}

// Both %1 marks are replaced. The first is unquoted and glued to "-f", yet name and prefix stay
// one argument because the blanks of the name come in after the splitting.
TEST_F(BrowserTest, StubExternalToolGetsTheFileUnconverted)
{
    useRealLauncher();
    LumoOption.ExtToolPath[3] = writeStub();
    LumoOption.ExtToolOpt[3] = QStringLiteral("-f%1 \"%1\"");
    LumoOption.BrowserConv[1] = { false, true, true, true }; // browsers only
    ASSERT_TRUE(RunExternalTool(kAwkwardName, 3));
    EXPECT_EQ(waitForArguments(), (QStringList { QStringLiteral("-f") + kAwkwardName, kAwkwardName }));
}

// A path written in double quotes (as a path with blanks often is) names the
// program without them.
TEST_F(BrowserTest, QuotedProgramPathsStartTheProgram)
{
    useRealLauncher();
    const QString stub = writeStub();
    const QString out = tempPath(QStringLiteral("stub browser/args.out"));
    // Blanks outside the quotes have to be dropped as well, not just the quotes.
    LumoOption.BrowserPath[1] = QStringLiteral(" \"") + stub + QStringLiteral("\" ");
    LumoOption.BrowserOpt[1] = QStringLiteral("%1");
    ASSERT_TRUE(OpenInBrowser(QStringLiteral("/w/a.html"), 1));
    EXPECT_EQ(waitForArguments(), QStringList { QStringLiteral("/w/a.html") });

    // Without this, waitForArguments would find the file of the first launch at once and return
    // /w/a.html.
    QFile::remove(out);
    LumoOption.BrowserDDE[1] = 1;
    ASSERT_TRUE(OpenInBrowser(QStringLiteral("/w/b.html"), 1));
    EXPECT_EQ(waitForArguments(), QStringList { QStringLiteral("/w/b.html") });

    QFile::remove(out);
    LumoOption.ExtToolPath[2] = QStringLiteral("\"") + stub + QStringLiteral("\"");
    LumoOption.ExtToolOpt[2] = QStringLiteral("\"%1\"");
    ASSERT_TRUE(RunExternalTool(QStringLiteral("/w/c d.html"), 2));
    EXPECT_EQ(waitForArguments(), QStringList { QStringLiteral("/w/c d.html") });
}

// Each failed start must return false, beep once and show one message. The responder answers the
// message boxes, so the test does not wait for a user, and it records their texts for the checks.
// The quoted and the plain path both appear without quotes.
TEST_F(BrowserTest, AStartThatFailsIsTold)
{
    useRealLauncher();
    const QString missing = tempPath(QStringLiteral("no such/browser"));
    LumoOption.BrowserPath[3] = QStringLiteral("\"") + missing + QStringLiteral("\"");
    LumoOption.ExtToolPath[1] = missing;
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    EXPECT_FALSE(OpenInBrowser(QStringLiteral("/w/a.html"), 3));
    EXPECT_FALSE(RunExternalTool(QStringLiteral("/w/a.html"), 1));
    ASSERT_EQ(answer.requests().size(), 2u);
    for (const auto& request : answer.requests())
        EXPECT_EQ(request.content, QStringLiteral("プログラムを起動できませんでした。\n\n") + missing);
    EXPECT_EQ(sys::BeepCount(), 2);

    // The desktop's opener failing is told too.
    SetLauncher([](const TLaunch&) { return false; });
    EXPECT_FALSE(OpenInBrowser(QStringLiteral("/w/a.html"), 4));
    ASSERT_EQ(answer.requests().size(), 3u);
    EXPECT_EQ(answer.requests()[2].content, QStringLiteral("関連付けられたプログラムで開くことができませんでした。\n\n/w/a.html"));
}

// The three flags go into entries 1 to 3 of BrowserConv, with entry 0 left false; address is the
// argument expected for file.
struct AddressCase {
    const char* name;
    bool percent;
    bool slash;
    bool plus;
    const char* file;
    const char* address;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class BrowserAddressTable : public BrowserTest, public ::testing::WithParamInterface<AddressCase> {};

// The program path makes this a Program launch instead of a Desktop one. The fake launcher only
// records it, so no such program needs to exist.
TEST_P(BrowserAddressTable, ConvertsByTheBrowsersOptions)
{
    const AddressCase& c = GetParam();
    LumoOption.BrowserPath[4] = QStringLiteral("/usr/bin/browser");
    LumoOption.BrowserConv[4] = { false, c.percent, c.slash, c.plus };
    ASSERT_TRUE(OpenInBrowser(QString::fromUtf8(c.file), 4));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, TLaunch::Program);
    EXPECT_EQ(launches[0].program, QStringLiteral("/usr/bin/browser"));
    EXPECT_EQ(launches[0].arguments, QStringList { QString::fromUtf8(c.address) });
}

// The blank shows the differences: it stays with the slash flag alone, becomes "+" with plus
// added, and "%20" with percent. 表 is escaped as its three UTF-8 bytes, E8 A1 A8.
INSTANTIATE_TEST_SUITE_P(Table, BrowserAddressTable,
    ::testing::Values(
        AddressCase { "unchanged", false, false, false, "/w/a b.html", "/w/a b.html" },
        AddressCase { "file_url", false, true, false, "/w/a b.html", "file:///w/a b.html" },
        AddressCase { "file_url_plus", false, true, true, "/w/a b.html", "file:///w/a+b.html" },
        AddressCase { "percent_file_url", true, true, false, "/w/表 x.html", "file:///w/%E8%A1%A8%20x.html" }));

// Slot 3 has no program, so the desktop is asked. Numbers 0 and 5 and a tool without a path are
// refused instead, and the launch count staying at 1 proves that nothing was passed on.
TEST_F(BrowserTest, WithoutAProgramTheDesktopOpensTheAddress)
{
    ASSERT_TRUE(OpenInBrowser(QStringLiteral("/w/a b.html"), 3));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, TLaunch::Desktop);
    EXPECT_EQ(launches[0].url, QUrl::fromLocalFile(QStringLiteral("/w/a b.html")));
    EXPECT_FALSE(OpenInBrowser(QStringLiteral("/w/a.html"), 5));
    EXPECT_FALSE(OpenInBrowser(QStringLiteral("/w/a.html"), 0));
    EXPECT_FALSE(RunExternalTool(QStringLiteral("/w/a.html"), 1)); // no tool set
    EXPECT_EQ(launches.size(), 1u);
}

// The mode number picks what follows the quoted address; mode 4 yields an empty item. The service
// name is the file name without its folder and extension.
TEST(BrowserDde, RequestItems)
{
    EXPECT_EQ(DDEOpenURLItem(QStringLiteral("C:/a.html"), 1), QStringLiteral("\"C:/a.html\""));
    EXPECT_EQ(DDEOpenURLItem(QStringLiteral("C:/a.html"), 2), QStringLiteral("\"C:/a.html\",,0xFFFFFFFF,0x3"));
    EXPECT_EQ(DDEOpenURLItem(QStringLiteral("C:/a.html"), 3), QStringLiteral("\"C:/a.html\",,-1"));
    EXPECT_EQ(DDEOpenURLItem(QStringLiteral("C:/a.html"), 4), QString());
    EXPECT_EQ(DDEActivateItem(), QStringLiteral("0xFFFFFFFF,0x0"));
    EXPECT_EQ(DDEServiceName(QStringLiteral("/opt/netscape/netscape.bin")), QStringLiteral("netscape"));
}

// Substituting first would let the blanks and quotes of the file name take part in the splitting.
// An empty option text gives no arguments at all, so the file is not added by itself.
TEST(CommandArguments, SplitFirstThenSubstitute)
{
    const QString file = QStringLiteral("a \"b\" c");
    EXPECT_EQ(BuildCommandArguments(QStringLiteral("\"%1\""), file), QStringList { file });
    EXPECT_EQ(BuildCommandArguments(QStringLiteral("%1"), file), QStringList { file });
    EXPECT_EQ(BuildCommandArguments(QStringLiteral("-a x%1y %1"), file),
              (QStringList { QStringLiteral("-a"), QStringLiteral("x") + file + QStringLiteral("y"), file }));
    EXPECT_EQ(BuildCommandArguments(QString(), file), QStringList());
}

// ---------------------------------------------------------------------------
// Tag reference

struct PageCase {
    const char* name;
    const char* element;
    const char* page;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class ReferencePageTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReferencePageTable, NamesThePage)
{
    EXPECT_EQ(TagReferencePage(QString::fromUtf8(GetParam().element)), QString::fromUtf8(GetParam().page));
}

// Heading and comment names share h1.htm. The lookup is case sensitive, and names it does not
// know, end tags included, fall back to index.htm.
INSTANTIATE_TEST_SUITE_P(Table, ReferencePageTable,
    ::testing::Values(
        PageCase { "heading", "H3", "h1.htm" },
        PageCase { "comment", "!--", "h1.htm" },
        PageCase { "comment_with_text", "!--NOTE", "h1.htm" },
        PageCase { "table", "TABLE", "table.htm" },
        PageCase { "lower_case_is_not_a_name", "table", "index.htm" },
        PageCase { "end_tag", "/TABLE", "index.htm" },
        PageCase { "h7", "H7", "index.htm" },
        PageCase { "unknown", "FOO", "index.htm" },
        PageCase { "empty", "", "index.htm" }));

TEST_F(BrowserTest, WebReferenceByTheDesktopOrABrowser)
{
    LumoOption.RefwebUse = 1;
    LumoOption.RefwebURL = QStringLiteral("https://ref.example/html/");
    LumoOption.RefwebBrowser = 0;
    // The lookup takes upper case names only, so the lower case tag reaching table.htm shows that
    // the name is upper-cased on the way.
    ASSERT_TRUE(OpenTagReferenceForTag(S("<table border=1>")));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, TLaunch::Desktop);
    EXPECT_EQ(launches[0].url, QUrl(QStringLiteral("https://ref.example/html/table.htm")));

    LumoOption.RefwebBrowser = 2;
    LumoOption.BrowserPath[2] = QStringLiteral("/usr/bin/browser");
    ASSERT_TRUE(OpenTagReferenceByCode(13));
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments, QStringList { QStringLiteral("https://ref.example/html/h1.htm") });

    ASSERT_TRUE(OpenTagReferenceForTag(S("</p>")));
    EXPECT_EQ(launches[2].arguments, QStringList { QStringLiteral("https://ref.example/html/index.htm") });
}

// The page is looked for in the html folder below RefwebFolder. Only img.htm is written, so FORM
// has to end in a beep and a message naming the absent path, with no second launch.
TEST_F(BrowserTest, LocalReferencePageOrItsMessage)
{
    LumoOption.RefwebUse = 0;
    LumoOption.RefwebFolder = tempPath(QStringLiteral("www"));
    writeAll(tempPath(QStringLiteral("www/html/img.htm")), "<html></html>");

    ASSERT_TRUE(OpenTagReference(QStringLiteral("IMG")));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, TLaunch::Desktop);
    EXPECT_EQ(launches[0].url, QUrl::fromLocalFile(tempPath(QStringLiteral("www/html/img.htm"))));

    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    EXPECT_FALSE(OpenTagReference(QStringLiteral("FORM")));
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(sys::BeepCount(), 1);
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].content,
              QStringLiteral("リファレンスをオープンできません。リファレンスが正しく導入されているか、確認してください。\n\n")
                  + tempPath(QStringLiteral("www/html/form.htm")));
}

// Code 19 has no element and must be turned down before anything is launched, while 1 and 52 show
// codes that do map to one.
TEST_F(BrowserTest, UnknownReferenceCodeIsReported)
{
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    EXPECT_FALSE(OpenTagReferenceByCode(19));
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_EQ(answer.requests()[0].content, QStringLiteral("呼び出しコードが不正です !"));
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(TagReferenceElement(52), QStringLiteral("IFRAME"));
    EXPECT_EQ(TagReferenceElement(1), QStringLiteral("HTML"));
}

} // namespace
