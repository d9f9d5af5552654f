#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/linkcheck/linkmodel.h"
#include "frame/sidebar/sidebar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

SjisString sjis(const char* utf8)
{
    return Sjis(QString::fromUtf8(utf8));
}

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A document folder with a page, a Japanese-named page, a picture, a folder
// and a named pipe that share the names links use.
class LinkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        touch(base + QStringLiteral("/page.html"));
        touch(base + QStringLiteral("/日本語.html"));
        touch(base + QStringLiteral("/café.html"));
        QDir(base).mkpath(QStringLiteral("sub/pic"));
        touch(base + QStringLiteral("/sub/pic/p.png"));
        QDir(base).mkpath(QStringLiteral("folder.html"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(base + QStringLiteral("/pipe.html")).constData(), 0600), 0);
    }
    QTemporaryDir dir;
    QString base;
};

struct LinkCase {
    const char* value;
    const char* target;
    const char* state;
    const char* kind;
    int image;
};

TEST_F(LinkFolder, LinkValuesAreClassifiedAndLocalFilesLookedUp)
{
    const LinkCase cases[] = {
        {"page.html", "page.html", "OK", "リンク", 0},
        {"./sub/../page.html", "./sub/../page.html", "OK", "リンク", 0},
        {"missing.html", "missing.html", "NG", "リンク", 3},
        {"page.html?x=1#a", "page.html", "OK", "リンク", 0},
        {"日本語.html", "日本語.html", "OK", "リンク", 0},
        // The escapes written for characters code page 932 lacks are read back.
        {"caf%C3%A9.html", "caf%C3%A9.html", "OK", "リンク", 0},
        // Only regular files count: a folder or a pipe of that name is not the page.
        {"folder.html", "folder.html", "NG", "リンク", 3},
        {"pipe.html", "pipe.html", "NG", "リンク", 3},
        {"", "(空リンク)", "NG", "空リンク", 3},
        {"#top", "#top", "", "自分リンク", 0},
        {"?q=1", "?q=1", "", "自分リンク", 0},
        {"/abs.html", "/abs.html", "", "絶対リンク", 18},
        {"sub/", "sub/", "", "DIRリンク", 4},
        {"mailto:x@example.jp", "mailto:x@example.jp", "", "メール", 2},
        {"http://example.jp/a.html#b", "http://example.jp/a.html", "", "URLリンク", 1},
        {"HTTPS://example.jp/", "HTTPS://example.jp/", "", "URLリンク", 1},
        {"ftp://example.jp/f", "ftp://example.jp/f", "", "URLリンク", 1},
        {"file:///etc/hosts", "file:///etc/hosts", "NG", "リンク", 3},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.value);
        const TLinkRow row = CheckLinkTarget(sjis(c.value), 7, QStringLiteral("リンク"), base);
        EXPECT_EQ(row.target, QString::fromUtf8(c.target));
        EXPECT_EQ(row.state, QString::fromUtf8(c.state));
        EXPECT_EQ(row.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(row.image, c.image);
        EXPECT_EQ(row.position, 7);
    }
}

TEST_F(LinkFolder, PicturesAndTheCheckTargetsOfADocument)
{
    const SjisString text = sjis("<body background=\"sub/pic/p.png\">\r\n"
                                 "<a href=\"page.html\">x</a><IMG SRC=\"/p.png\" lowsrc=\"no.png\" DYNSRC=\"https://e.jp/v\">\r\n"
                                 "<link rel=stylesheet href=\"s.css\"><form action=\"#\"><iframe src=\"page.html\"></iframe>"
                                 "<area href=\"http://e.jp/\"><a name=\"x\">");
    const std::vector<TLinkRow> all = CheckDocumentLinks(text, lcAll, base);
    QStringList got;
    for (const TLinkRow& r : all)
        got << QStringLiteral("%1|%2|%3|%4").arg(r.target, r.state, r.kind).arg(r.position);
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

TEST(LinkAdvice, FollowsTheRowInItsOrder)
{
    EXPECT_EQ(LinkAdvice({QString(), QStringLiteral("NG"), QStringLiteral("空リンク")}).state, QStringLiteral("NG"));
    EXPECT_TRUE(LinkAdvice({QString(), QString(), QStringLiteral("DIRリンク")}).advice.startsWith(QStringLiteral("リンク先がディレクトリのため")));
    const TLinkAdvice url = LinkAdvice({QString(), QString(), QStringLiteral("URLリンク")});
    EXPECT_EQ(url.state, QStringLiteral("(なし)"));
    EXPECT_TRUE(url.advice.startsWith(QStringLiteral("リンク先がURLのため")));
}

TEST(QuickJump, HeadingsOverLinesAndComments)
{
    const SjisString text = sjis("<html><!-- 始め -->\r\n<H1>Title <b>bold</b>\r\npart</H1>\r\n"
                                 "<h2 class=x>A &amp; B</h2><!----><hr><!-- x -- y -->\r\n<h3>no end");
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
    EXPECT_TRUE(ListQuickJump(sjis("<h7>x</h7><hr>text"), qjAll).empty());
}

// The pages in the program: a check of a saved page, a jump to a row, and the
// untitled document refused.
class LinkPagesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QAction* action(const char* name) const
    {
        return TCommandCatalogue::Of(window.get())->Action(QString::fromLatin1(name));
    }
};

TEST_F(LinkPagesTest, CheckASavedPageAndJumpToItsBrokenLink)
{
    QTemporaryDir dir;
    touch(dir.path() + QStringLiteral("/ok.html"));
    const QString page = dir.path() + QStringLiteral("/index.html");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p><a href=\"ok.html\">a</a>\r\n<a href=\"gone.html\">b</a></p><h1>T</h1>");
    }
    // Untitled first: refused with its message.
    action("ActLinkCheck")->trigger();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().startsWith(QStringLiteral("この文書はまだ保存されていません。")));
    EXPECT_TRUE(TSideBar::Of(window.get())->LinkCheckPath.isEmpty());

    ASSERT_TRUE(window->OpenFile(page, false));
    action("ActLinkCheck")->trigger();
    QTreeWidget* list = LinkCheckList(*window);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("OK"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("NG"));
    window->UpdateCommandStates();
    EXPECT_FALSE(action("ActLinkJump")->isEnabled());

    // Another document is active; the jump brings the checked one back.
    window->NewEditorTab(QString(), false);
    list->setCurrentItem(list->topLevelItem(1));
    window->UpdateCommandStates();
    EXPECT_TRUE(action("ActLinkJump")->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->DocumentPathList()[window->ActiveTabIndex()], page);
    EXPECT_EQ(FromSjis(window->GetActiveEditor()->SelText()), QStringLiteral("<a href=\"gone.html\">"));

    action("ActJumpListup")->trigger();
    QListWidget* jumps = QuickJumpList(*window);
    ASSERT_EQ(jumps->count(), 1);
    jumps->setCurrentRow(0);
    action("ActJumpGoto")->trigger();
    EXPECT_EQ(FromSjis(window->GetActiveEditor()->SelText()), QStringLiteral("<h1>"));

    action("ActLinkClear")->trigger();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(TSideBar::Of(window.get())->LinkCheckPath.isEmpty());
}

} // namespace
