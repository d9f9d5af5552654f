/*
 * Tests the checking of links in an HTML document at two levels. The first part calls plain
 * functions, mostly on a temporary folder: a link value is classified into a row, and a row that
 * names a local file stays pending until a file look-up settles it as OK or NG. The second part
 * runs a main window, where a command fills the list at once and the look-ups finish later, so its
 * tests wait for CheckFinished before they read final states. Jumping, opening, the property
 * window and re-editing then act on the row selected in that list.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/tags/browser.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/formlinkproperty.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/linkcheck/linklistmodel.h"
#include "frame/linkcheck/linklistview.h"
#include "frame/linkcheck/linkmodel.h"
#include "frame/linkcheck/sidebarimages.h"
#include "frame/sidebar/sidebar.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Literals in this source are UTF-8 while the checker reads Shift-JIS bytes, so the positions
// expected below count bytes of the converted text: a kanji adds two, not three.
SjisString sjis(const char* utf8)
{
    return Sjis(QString::fromUtf8(utf8));
}

// Opening for writing creates the file, and f closes it when it leaves scope, which leaves an
// empty regular file. The ASSERT returns from this helper alone; the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A row as the check leaves it once its files were looked up.
TLinkRow looked(TLinkRow row)
{
    // Rows that need no file, such as mail or URL targets, are not pending and pass through
    // unchanged. For the others FindLinkedFile answers an empty string when no candidate path is a
    // regular file, and SetLinkFound turns that into the final state and image and clears pending.
    if (row.pending)
        SetLinkFound(row, !FindLinkedFile(row.files).isEmpty());
    return row;
}

// A document folder with a page, Japanese-named pages, a picture, a folder
// and a named pipe that share the names links use.
class LinkFolder : public ::testing::Test {
protected:
    // base carries no trailing slash, so names are joined with an explicit "/". The page names
    // cover spellings that are hard to reach from a link: Japanese and accented characters, a
    // blank, and a literal "%".
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        for (const char* name : {"page.html", "日本語.html", "café.html", "a b.html", "100%.html", "表 示.html"})
            touch(base + QLatin1Char('/') + QString::fromUtf8(name));
        QDir(base).mkpath(QStringLiteral("sub/pic"));
        touch(base + QStringLiteral("/sub/pic/p.png"));
        QDir(base).mkpath(QStringLiteral("folder.html"));
        // The pipe exists under a page's name but is no regular file, so a plain existence test
        // would report it as found. mkfifo takes bytes, hence the conversion to the file system's
        // encoding.
        ASSERT_EQ(::mkfifo(QFile::encodeName(base + QStringLiteral("/pipe.html")).constData(), 0600), 0);
    }
    QTemporaryDir dir;
    QString base;
};

// One value with the row expected for it after the look-up. An empty state means that nothing is
// looked up for such a target. The image follows the outcome as well: a plain link shows 0 when
// its file is found and 3 when it is missing.
struct LinkCase {
    const char* value;   // "$" stands for the document folder
    const char* target;
    const char* state;
    const char* kind;
    int image;
};

// The kind is mostly the caller's "リンク" with a prefix: "/abs.html" gives "絶対リンク" and "sub/" gives
// "DIRリンク", while a mail address replaces it with "メール". The target drops the query and anchor of
// a file name, but a value that is nothing except an anchor or query is kept whole.
TEST_F(LinkFolder, LinkValuesAreClassifiedAndLocalFilesLookedUp)
{
    const LinkCase cases[] = {
        {"page.html", "page.html", "OK", "リンク", 0},
        {"./sub/../page.html", "./sub/../page.html", "OK", "リンク", 0},
        {"missing.html", "missing.html", "NG", "リンク", 3},
        {"page.html?x=1#a", "page.html", "OK", "リンク", 0},
        // The anchor is not looked for: the file alone decides.
        {"page.html#missing", "page.html", "OK", "リンク", 0},
        {"gone.html#top", "gone.html", "NG", "リンク", 3},
        {"日本語.html", "日本語.html", "OK", "リンク", 0},
        // Escaped names are read the way a browser reads them: the escapes
        // written for characters code page 932 lacks, a blank, a name escaped
        // as UTF-8 or as Shift-JIS, an escaped "%"; a name that is itself
        // spelled with "%" is found as written.
        {"caf%C3%A9.html", "caf%C3%A9.html", "OK", "リンク", 0},
        {"a%20b.html", "a%20b.html", "OK", "リンク", 0},
        {"%E6%97%A5%E6%9C%AC%E8%AA%9E.html", "%E6%97%A5%E6%9C%AC%E8%AA%9E.html", "OK", "リンク", 0},
        {"%93%FA%96%7B%8C%EA.html", "%93%FA%96%7B%8C%EA.html", "OK", "リンク", 0},
        {"表%20示.html", "表%20示.html", "OK", "リンク", 0},
        {"100%25.html", "100%25.html", "OK", "リンク", 0},
        {"100%.html", "100%.html", "OK", "リンク", 0},
        {"a%2.html", "a%2.html", "NG", "リンク", 3},
        {"%E6%97%A5.html", "%E6%97%A5.html", "NG", "リンク", 3},
        // Only regular files count: a folder or a pipe of that name is not the page.
        {"folder.html", "folder.html", "NG", "リンク", 3},
        {"pipe.html", "pipe.html", "NG", "リンク", 3},
        {"", "(空リンク)", "NG", "空リンク", 3},
        // Anchors in the document itself are not checked, present or not.
        {"#top", "#top", "", "自分リンク", 0},
        {"#no-such-anchor", "#no-such-anchor", "", "自分リンク", 0},
        {"?q=1", "?q=1", "", "自分リンク", 0},
        {"/abs.html", "/abs.html", "", "絶対リンク", 18},
        {"sub/", "sub/", "", "DIRリンク", 4},
        {"mailto:x@example.jp", "mailto:x@example.jp", "", "メール", 2},
        {"http://example.jp/a.html#b", "http://example.jp/a.html", "", "URLリンク", 1},
        {"HTTPS://example.jp/", "HTTPS://example.jp/", "", "URLリンク", 1},
        {"ftp://example.jp/f", "ftp://example.jp/f", "", "URLリンク", 1},
        // A file address of this computer names the file by its full path.
        {"file://$/page.html", "file://$/page.html", "OK", "リンク", 0},
        {"FILE://localhost$/a%20b.html", "FILE://localhost$/a%20b.html", "OK", "リンク", 0},
        {"file://$/gone.html", "file://$/gone.html", "NG", "リンク", 3},
        {"file:page.html", "file:page.html", "NG", "リンク", 3},
    };
    for (const LinkCase& c : cases) {
        const QString value = QString::fromUtf8(c.value).replace(QLatin1Char('$'), base);
        SCOPED_TRACE(value.toStdString());
        const TLinkRow row = looked(CheckLinkTarget(Sjis(value), 7, QStringLiteral("リンク"), base));
        EXPECT_FALSE(row.pending);
        EXPECT_EQ(row.target, QString::fromUtf8(c.target).replace(QLatin1Char('$'), base));
        EXPECT_EQ(row.state, QString::fromUtf8(c.state));
        EXPECT_EQ(row.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(row.image, c.image);
        // The 7 passed in is arbitrary and has to come back as it was, since classification only
        // carries the position along.
        EXPECT_EQ(row.position, 7);
    }
}

// Shows the two phases apart. Classification returns a pending row with full candidate paths in
// files and no verdict; the look-up gives the verdict, so gone.html goes from kLinkPendingState to
// NG.
TEST_F(LinkFolder, LocalTargetsWaitForTheirLookUp)
{
    const TLinkRow link = CheckLinkTarget(sjis("gone.html"), 1, QStringLiteral("リンク"), base);
    EXPECT_TRUE(link.pending);
    EXPECT_EQ(link.state, kLinkPendingState);
    EXPECT_EQ(link.files, QStringList{base + QStringLiteral("/gone.html")});
    EXPECT_EQ(looked(link).state, QStringLiteral("NG"));
    const TLinkRow picture = CheckPictureTarget(sjis("sub/pic/p.png"), 1, base);
    EXPECT_TRUE(picture.pending);
    // Pictures have image numbers of their own. 5 is set while the look-up is pending and stays
    // when the file exists; 7 replaces it when the file is missing, as for no.png.
    EXPECT_EQ(picture.image, 5);
    EXPECT_EQ(looked(picture).image, 5);
    EXPECT_EQ(looked(CheckPictureTarget(sjis("no.png"), 1, base)).image, 7);
    // Candidates are tried in order until one is a regular file: the pipe comes first and is
    // passed over, so the second path is the answer.
    EXPECT_EQ(FindLinkedFile({base + QStringLiteral("/pipe.html"), base + QStringLiteral("/a b.html")}),
              base + QStringLiteral("/a b.html"));
    EXPECT_FALSE(CheckLinkTarget(sjis("http://e.jp/"), 1, QStringLiteral("リンク"), base).pending);
}

// Positions are 1-based byte offsets of the tag, not of the attribute. The body tag takes 33 bytes
// and its line end two, so the anchor starts at 36; the anchor takes 25, so the image starts at
// 61. One tag can give several rows, here three for SRC, lowsrc and DYNSRC, which share position
// 61. The last anchor has a name but no href and gives no row.
TEST_F(LinkFolder, PicturesAndTheCheckTargetsOfADocument)
{
    const SjisString text = sjis("<body background=\"sub/pic/p.png\">\r\n"
                                 "<a href=\"page.html\">x</a><IMG SRC=\"/p.png\" lowsrc=\"no.png\" DYNSRC=\"https://e.jp/v\">\r\n"
                                 "<link rel=stylesheet href=\"s.css\"><form action=\"#\"><iframe src=\"page.html\"></iframe>"
                                 "<area href=\"http://e.jp/\"><a name=\"x\">");
    QStringList got;
    for (const TLinkRow& r : CheckDocumentLinks(text, lcAll, base))
        got << QStringLiteral("%1|%2|%3|%4").arg(looked(r).target, looked(r).state, r.kind).arg(r.position);
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("sub/pic/p.png|OK|イメージ|1"),
                       QStringLiteral("page.html|OK|リンク|36"),
                       QStringLiteral("/p.png||絶対イメージ|61"),
                       QStringLiteral("no.png|NG|イメージ|61"),
                       QStringLiteral("https://e.jp/v||URLイメージ|61"),
                       QStringLiteral("s.css|NG|スタイル|121"),
                       QStringLiteral("#||自分フォーム|155"),
                       QStringLiteral("page.html|OK|インラインフレーム|172"),
                       QStringLiteral("http://e.jp/||URLクリッカブル|205"),
                   }));
    // Repeats the check for a narrower set of targets. The nine rows above split into one link,
    // four pictures (the body background is one of them) and four others, so no row is lost or
    // counted in two groups.
    const auto kinds = [&](int target) {
        QStringList k;
        for (const TLinkRow& r : CheckDocumentLinks(text, target, base))
            k << r.kind;
        return k;
    };
    EXPECT_EQ(kinds(lcLinks), QStringList{QStringLiteral("リンク")});
    EXPECT_EQ(kinds(lcPictures).size(), 4);
    EXPECT_EQ(kinds(lcOthers),
              (QStringList{QStringLiteral("スタイル"), QStringLiteral("自分フォーム"), QStringLiteral("インラインフレーム"),
                           QStringLiteral("URLクリッカブル")}));
}

// The state is looked at before the kind: an NG row gets the same opening for "空リンク" as for
// "イメージ". With an empty state the kind picks the text, and the state itself is shown as "(なし)"
// instead of a blank.
TEST(LinkAdvice, FollowsTheRowInItsOrder)
{
    struct Case {
        const char* state;
        const char* kind;
        const char* shown;
        const char* advice;  // its beginning
    };
    const Case cases[] = {
        {"OK", "リンク", "OK", "このリンクは、正常です。"},
        {"NG", "空リンク", "NG", "リンク先が見つかりませんでした。"},
        {"NG", "イメージ", "NG", "リンク先が見つかりませんでした。"},
        {"", "メール", "(なし)", "リンク先は、メール アドレスです。"},
        {"", "DIRリンク", "(なし)", "リンク先がディレクトリのため"},
        {"", "絶対イメージ", "(なし)", "リンク先が絶対パスのため"},
        {"", "自分フォーム", "(なし)", "このリンクは、自分自身へのリンクです。"},
        {"", "URLリンク", "(なし)", "リンク先がURLのため"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TLinkRow row;
        row.state = QString::fromUtf8(c.state);
        row.kind = QString::fromUtf8(c.kind);
        const TLinkAdvice advice = LinkAdvice(row);
        EXPECT_EQ(advice.state, QString::fromUtf8(c.shown));
        // Comparing the beginning alone leaves the rest of an advice text free to change. The full
        // text is printed on failure, because startsWith by itself would report no more than
        // false.
        EXPECT_TRUE(advice.advice.startsWith(QString::fromUtf8(c.advice))) << advice.advice.toStdString();
    }
}

// The numbering has gaps, and an index inside one, such as 8, must give a null image and not a
// wrong one. The values rows carry in the tests above, among them 3, 7 and 18, are in the list
// that must be drawn.
TEST(SideBarImages, EveryIndexTheListsUseIsDrawn)
{
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        EXPECT_FALSE(SideBarImage(i).isNull()) << i;
    EXPECT_TRUE(SideBarImage(8).isNull());
}

// The first character of a listed line tells its sort: the heading level, or C for a comment.
// Inside a heading, tags are dropped, a line break becomes one blank and the escaped ampersand is
// decoded. An empty comment still gets a line, the bare "C", and a heading that is never closed
// runs to the end of the text.
TEST(QuickJump, HeadingsOverLinesAndComments)
{
    const SjisString text = sjis("<html><!-- 始め -->\r\n<H1>Title <b>bold</b>\r\npart</H1>\r\n"
                                 "<h2 class=x>A &amp; B</h2><!----><hr><!-- x -- y -->\r\n<h3>no end");
    // Positions are again 1-based bytes. The html tag takes six, so the first comment is at 7; it
    // takes 13 bytes, its two Japanese characters counting four, and the line end two more, which
    // puts the first heading at 22.
    std::vector<TJumpLine> lines = ListQuickJump(text, qjAll);
    QStringList got;
    for (const TJumpLine& l : lines)
        got << QStringLiteral("%1@%2").arg(l.line).arg(l.position);
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("C始め@7"),
                       QStringLiteral("1Title bold part@22"),
                       QStringLiteral("2A & B@56"),
                       QStringLiteral("C@82"),
                       QStringLiteral("Cx -- y@93"),
                       QStringLiteral("3no end@110"),
                   }));
    EXPECT_EQ(ListQuickJump(text, qjHeadings).size(), 3u);
    EXPECT_EQ(ListQuickJump(text, qjComments).size(), 3u);
    // Both tags begin with h, but 7 is no heading level and hr no heading, so the list stays
    // empty.
    EXPECT_TRUE(ListQuickJump(sjis("<h7>x</h7><hr>text"), qjAll).empty());
}

// The pages in the program: a check of a saved page, a jump to a row, and the
// untitled document refused.
class LinkPagesTest : public MainWindowTest {
protected:
    // The window made by the base fixture is replaced by one built with AddMainWindowParts. It is
    // reset first because a plain assignment would construct the new window while the old one
    // still exists.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        // The item height and the key click tested below depend on a window that is really laid
        // out and shown, and show() may return before that has happened.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QAction* action(const char* name) const
    {
        return TCommandCatalogue::Of(window.get())->Action(QString::fromLatin1(name));
    }
    TLinkListView* links() const { return LinkCheckList(*window); }
    // Reads the display text through the model's index, the way a view does, so the tests compare
    // what the list would show and not the row's fields.
    QString cell(int row, int column) const
    {
        return links()->Model()->index(row, column).data().toString();
    }
    // Runs the link check of the active document and waits until its files
    // were looked up.
    void checkLinks()
    {
        // The spy is made before the trigger so that no signal is missed. If the check is already
        // over when the trigger returns, waiting would run into the time limit for nothing, hence
        // the question to Checking() first. A failed ASSERT leaves only this helper.
        QSignalSpy finished(links()->Model(), &TLinkListModel::CheckFinished);
        action("ActLinkCheck")->trigger();
        if (links()->Model()->Checking()) {
            ASSERT_TRUE(finished.wait(10000));
        }
        ASSERT_FALSE(links()->Model()->Checking());
    }
    // Answers the path so that a page can be written and named in one statement. EXPECT is used
    // because ASSERT needs a function that returns void. The text reaches the disk when f is
    // destroyed at the end.
    QString writePage(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

TEST_F(LinkPagesTest, CheckASavedPageAndJumpToItsBrokenLink)
{
    QTemporaryDir dir;
    touch(dir.path() + QStringLiteral("/ok.html"));
    const QString page = writePage(dir.path() + QStringLiteral("/index.html"),
                                   "<p><a href=\"ok.html\">a</a>\r\n<a href=\"gone.html\">b</a></p><h1>T</h1>");
    // Untitled first: refused with its message.
    action("ActLinkCheck")->trigger();
    // back() on an empty list is undefined, so a refusal without a message has to end the test
    // here.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().startsWith(QStringLiteral("この文書はまだ保存されていません。")));
    EXPECT_TRUE(TSideBar::Of(window.get())->LinkCheckPath.isEmpty());

    ASSERT_TRUE(window->OpenFile(page, false));
    // The rows are there at once, their files still to be looked up.
    action("ActLinkCheck")->trigger();
    // The test runs no event loop between the trigger and these reads, so the second row can still
    // be seen in its pending state.
    ASSERT_EQ(links()->Model()->rowCount(), 2);
    EXPECT_EQ(cell(1, lcolState), kLinkPendingState);
    // This triggers the command a second time, so the two rows must replace the earlier ones and
    // not be added to them.
    checkLinks();
    ASSERT_EQ(links()->Model()->rowCount(), 2);
    EXPECT_EQ(cell(0, lcolState), QStringLiteral("OK"));
    EXPECT_EQ(cell(1, lcolState), QStringLiteral("NG"));
    EXPECT_EQ(links()->Model()->Row(1).image, 3);
    window->UpdateCommandStates();
    // No row is selected yet, so there is nothing to jump to. Selecting row 1 below enables the
    // command without another update call from the test.
    EXPECT_FALSE(action("ActLinkJump")->isEnabled());

    // Another document is active; the jump brings the checked one back.
    window->NewEditorTab(QString(), false);
    links()->SelectRow(1);
    EXPECT_TRUE(action("ActLinkJump")->isEnabled());
    QTest::keyClick(links()->Report(), Qt::Key_Return);
    EXPECT_EQ(window->DocumentPathList()[window->ActiveTabIndex()], page);
    // The jump selects the whole start tag, from "<" to ">", and leaves out the link text and the
    // end tag. That the right tab came first is shown by the path comparison before it.
    EXPECT_EQ(FromSjis(window->GetActiveEditor()->SelText()), QStringLiteral("<a href=\"gone.html\">"));

    action("ActJumpListup")->trigger();
    QListWidget* jumps = QuickJumpList(*window);
    ASSERT_EQ(jumps->count(), 1);
    EXPECT_EQ(jumps->visualItemRect(jumps->item(0)).height(), TQuickJumpDelegate::kLineHeight);
    jumps->setCurrentRow(0);
    action("ActJumpGoto")->trigger();
    // The quick jump follows the same rule as the link jump: the start tag alone is selected, not
    // the heading's text.
    EXPECT_EQ(FromSjis(window->GetActiveEditor()->SelText()), QStringLiteral("<h1>"));

    action("ActLinkClear")->trigger();
    EXPECT_EQ(links()->Model()->rowCount(), 0);
    EXPECT_TRUE(TSideBar::Of(window.get())->LinkCheckPath.isEmpty());
}

// The answers of a look-up that no longer matters are dropped: a newer check
// takes the list, and a document closed before its check ended leaves no
// half-checked list behind.
TEST_F(LinkPagesTest, AnswersOfAStaleCheckAreDropped)
{
    QTemporaryDir dir;
    QByteArray many;
    for (int i = 0; i < 2000; ++i) {
        touch(dir.path() + QStringLiteral("/f%1.html").arg(i));
        many += "<a href=\"f" + QByteArray::number(i) + ".html\">x</a>\r\n";
    }
    const QString first = writePage(dir.path() + QStringLiteral("/first.html"), many);
    // Row 0 of this page is missing and row 1 exists, while the first two rows of the other page
    // both exist. A late answer from the first check would turn row 0 from NG to OK, which the
    // repeated reads below would notice.
    const QString second = writePage(dir.path() + QStringLiteral("/second.html"), "<a href=\"gone.html\">g</a><img src=\"f1.html\">");
    ASSERT_TRUE(window->OpenFile(first, false));
    ASSERT_TRUE(window->OpenFile(second, false));
    QSignalSpy finished(links()->Model(), &TLinkListModel::CheckFinished);

    window->SetActiveTab(window->IndexOfDocument(first));
    action("ActLinkCheck")->trigger();
    window->SetActiveTab(window->IndexOfDocument(second));
    // The trigger inside this helper comes without the first check having been waited for. wait()
    // looks for a signal emitted after it starts, so the end of the first check, reported during
    // the trigger, does not satisfy it.
    checkLinks();
    // The first check ended when the second one emptied the list.
    EXPECT_EQ(finished.count(), 2);
    ASSERT_EQ(links()->Model()->rowCount(), 2);
    EXPECT_EQ(cell(0, lcolState), QStringLiteral("NG"));
    EXPECT_EQ(cell(1, lcolState), QStringLiteral("OK"));
    EXPECT_EQ(TSideBar::Of(window.get())->LinkCheckPath, second);
    // Nothing of the first check arrives later.
    QTest::qWait(50);
    // The pause and this call give leftover answers a chance to be delivered. A count that stays
    // at 2 shows that no third end was reported.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, lcolState), QStringLiteral("NG"));
    EXPECT_EQ(finished.count(), 2);

    window->SetActiveTab(window->IndexOfDocument(first));
    action("ActLinkCheck")->trigger();
    ASSERT_EQ(links()->Model()->rowCount(), 2000);
    // The rows are listed but their look-ups were not waited for, so the document goes away in the
    // middle of its check. The wait below passes only for a CheckFinished emitted after it starts,
    // and by then the rows and the remembered path must be gone.
    window->ActFileCloseExecute();
    ASSERT_EQ(window->IndexOfDocument(first), -1);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(links()->Model()->rowCount(), 0);
    EXPECT_TRUE(TSideBar::Of(window.get())->LinkCheckPath.isEmpty());
}

// Opening a row's target: the escaped name opens the file it names, an
// address goes to the desktop's opener unchanged, a missing file opens nothing.
TEST_F(LinkPagesTest, OpenTheTargetOfARow)
{
    QTemporaryDir dir;
    touch(dir.path() + QStringLiteral("/日本 語.html"));
    // The escapes are the UTF-8 bytes of three characters with %20 for the blank between the
    // second and third, so the link names the file created above.
    const QString page = writePage(dir.path() + QStringLiteral("/p.html"),
                                   "<a href=\"%E6%97%A5%E6%9C%AC%20%E8%AA%9E.html\">j</a><a href=\"mailto:a@example.jp\">m</a>"
                                   "<a href=\"gone.html\">g</a>");
    ASSERT_TRUE(window->OpenFile(page, false));
    checkLinks();
    ASSERT_EQ(links()->Model()->rowCount(), 3);
    EXPECT_EQ(cell(0, lcolState), QStringLiteral("OK"));
    QStringList launches;
    // The replacement records addresses and starts nothing. It holds a reference to the local list
    // launches, so the previous launcher has to be back in place before the test returns.
    const TLauncher previous = SetLauncher([&](const TLaunch& l) {
        launches << l.url.toString();
        return true;
    });
    // The mail row is executed before the file row, which is the order the recorded list is
    // compared in.
    links()->SelectRow(1);
    action("ActLinkExecute")->trigger();
    links()->SelectRow(0);
    action("ActLinkExecute")->trigger();
    SetLauncher(previous);
    EXPECT_EQ(launches, (QStringList{QStringLiteral("mailto:a@example.jp"),
                                     QUrl::fromLocalFile(dir.path() + QStringLiteral("/日本 語.html")).toString()}));

    const int tabs = window->TabCount();
    links()->SelectRow(2);
    action("ActLinkOpen")->trigger();
    EXPECT_EQ(window->TabCount(), tabs);
    links()->SelectRow(0);
    action("ActLinkOpen")->trigger();
    EXPECT_EQ(window->DocumentPathList()[window->ActiveTabIndex()], dir.path() + QStringLiteral("/日本 語.html"));
}

// The properties of a row in their own window, and the list shown as a
// report or as a plain list.
TEST_F(LinkPagesTest, PropertiesAndViewsOfARow)
{
    QTemporaryDir dir;
    const QString page = writePage(dir.path() + QStringLiteral("/p.html"),
                                   "<a href=\"mailto:a@example.jp\">m</a>\r\n<img src=\"写真.png\">");
    ASSERT_TRUE(window->OpenFile(page, false));
    checkLinks();
    ASSERT_EQ(links()->Model()->rowCount(), 2);

    struct Shown {
        QString title, tab, target, kind, state, source, position, advice;
    };
    // Selects a row, opens its property window and answers the texts shown there. The form exists
    // only while the command runs, so its fields are copied into plain strings before it is
    // closed.
    const auto propertiesOf = [&](int row) {
        links()->SelectRow(row);
        Shown shown;
        // The command does not return until the modal form is closed, so the reading must be
        // queued beforehand; the zero timer fires in the form's own event loop. Capturing shown by
        // reference is sound for that reason: the click on OK ends the form before this function
        // returns.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFormLinkProperty*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            shown = {form->windowTitle(),          form->PageControl->tabText(0), form->EditLinkTo->text(),
                     form->EditKind->text(),       form->EditState->text(),       form->EditLinkFrom->text(),
                     form->EditPosition->text(),   form->LabelAdvice->text()};
            EXPECT_TRUE(form->EditLinkTo->isReadOnly());
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        action("ActLinkProperty")->trigger();
        return shown;
    };
    const Shown mail = propertiesOf(0);
    EXPECT_EQ(mail.title, QStringLiteral("リンクのプロパティ"));
    EXPECT_EQ(mail.tab, QStringLiteral("リンク"));
    EXPECT_EQ(mail.target, QStringLiteral("mailto:a@example.jp"));
    EXPECT_EQ(mail.kind, QStringLiteral("メール"));
    EXPECT_EQ(mail.state, QStringLiteral("(なし)"));
    EXPECT_EQ(mail.source, page);
    EXPECT_EQ(mail.position, QStringLiteral("1 バイト目"));
    EXPECT_TRUE(mail.advice.startsWith(QStringLiteral("リンク先は、メール アドレスです。")));
    const Shown picture = propertiesOf(1);
    EXPECT_EQ(picture.target, QStringLiteral("写真.png"));
    EXPECT_EQ(picture.state, QStringLiteral("NG"));
    // The first line takes 35 bytes and its line end two, so the image tag starts at byte 38,
    // counted from 1.
    EXPECT_EQ(picture.position, QStringLiteral("38 バイト目"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The list view keeps the selection; the view submenu checks the current one.
    action("ActLinkList")->trigger();
    // Row 1 was selected while the report was showing. The plain list must take over that
    // selection, since the row commands go by it.
    EXPECT_EQ(links()->Current(), links()->List());
    EXPECT_EQ(links()->SelectedRow(), 1);
    window->UpdateCommandStates();
    EXPECT_TRUE(action("ActLinkList")->isChecked());
    EXPECT_FALSE(action("ActLinkReport")->isChecked());
    action("ActLinkReport")->trigger();
    EXPECT_EQ(links()->Current(), links()->Report());
    EXPECT_TRUE(action("ActLinkReport")->isChecked());
}

// The re-edit command of a row opens the dialog of the row's tag, filled in.
TEST_F(LinkPagesTest, ReEditTheTagOfARow)
{
    QTemporaryDir dir;
    const QString page = writePage(dir.path() + QStringLiteral("/f.html"),
                                   "<p>x</p>\r\n<form action=\"send.cgi\" method=\"post\">\r\n</form>");
    ASSERT_TRUE(window->OpenFile(page, false));
    checkLinks();
    ASSERT_EQ(links()->Model()->rowCount(), 1);
    QStringList shown;
    // With a runner set, the dialog is not shown to anyone: its title is recorded and Rejected is
    // returned, as if the user had cancelled. The runner refers to the local list shown, so it is
    // taken out again right after the command.
    SetDialogRunner([&](QDialog& d) {
        shown << d.windowTitle();
        return int(QDialog::Rejected);
    });
    links()->SelectRow(0);
    window->UpdateCommandStates();
    action("ActLinkModify")->trigger();
    SetDialogRunner({});
    EXPECT_EQ(shown, QStringList { QStringLiteral("フォームの設定 (再編集)") });
    // After the cancel the form's start tag is unchanged and still selected, which shows which tag
    // the dialog was opened for. The paragraph in front of it gives no row, so row 0 is the form.
    EXPECT_EQ(FromSjis(window->GetActiveEditor()->SelText()), QStringLiteral("<form action=\"send.cgi\" method=\"post\">"));
}

} // namespace
