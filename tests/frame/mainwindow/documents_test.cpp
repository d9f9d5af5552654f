/*
 * Tests how the main window opens, reloads and saves documents when files are missing, unreadable,
 * reached through links, or hold characters that Shift-JIS lacks. The window is driven through its
 * own methods while the fixture collects messages and supplies prepared answers, so a test clears
 * the messages and sets the answers before the step it judges. Two parameterized suites send
 * several ways of reaching one situation through a single test body, each case bringing its own
 * functions. Restrictions on permissions and file size are held by scoped objects, kept around the
 * calls they are meant for.
 */
#include "tests/frame/mainwindow/filepermissions.h"
#include "platform/ui/idle.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "tests/foundation/controls/filedialogs/uievents.h"

#include <QDir>
#include <QFile>
#include <QMenu>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The whole message, compared for equality. A save that fails part-way is expected to show this
// same text, so the wording is shared between opening and saving.
QString OpenFailed(const QString& path)
{
    return QStringLiteral("ファイル ") + path + QStringLiteral(" はオープンできませんでした。");
}

}  // namespace

// ---------------------------------------------------------------------------
// A failed open changes only the tab taken for the file.

struct FailedOpenCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Makes the file that cannot be opened; answers its path.
    std::function<QString(MainWindowTest&, const QString& dir)> make;
    // Opens it through one of the window's roads.
    std::function<void(TFormVandrelMain&, const QString& path)> open;
};

// GoogleTest finds this through the type's namespace and prints the name for a failing parameter;
// without it the raw bytes of the struct would be printed.
void PrintTo(const FailedOpenCase& c, std::ostream* os)
{
    *os << c.name;
}

// The bool of the parameter tells whether an untitled tab is active when the open fails, or a
// document with a path.
class FailedOpenTest : public MainWindowTest,
                       public ::testing::WithParamInterface<std::tuple<FailedOpenCase, bool>> {};

TEST_P(FailedOpenTest, KeepsEveryOtherDocumentAndTheActiveTab)
{
    const auto& [c, fromBlankTab] = GetParam();
    const QString a = file(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = file(QStringLiteral("b.html"), "<p>b</p>");
    ASSERT_TRUE(window->OpenFile(a, false));
    ASSERT_TRUE(window->OpenFile(b, false));
    // The caret starts at the top, so each typed digit lands in front of the text. Both documents
    // are now modified and differ from their files, which makes a reload or a swapped tab visible
    // in the comparisons below.
    uievents::keyClicks(window->GetTabEditor(0), QStringLiteral("1"));
    uievents::keyClicks(window->GetTabEditor(1), QStringLiteral("2"));
    QStringList expected{a, b};
    int activeBefore = 0;
    // An untitled tab is the one an open could take over for the file, so it must come out of the
    // failure still untitled, still empty and still active at index 2.
    if (fromBlankTab) {
        window->NewEditorTab(kUntitled, false);
        expected << kUntitled;
        activeBefore = 2;
    }
    window->SetActiveTab(activeBefore);
    // The file is prepared only after the tabs are set up, and messages are cleared after that, so
    // the one message expected below can come from the open alone.
    const QString path = c.make(*this, tempPath(QString()));
    messages.clear();
    c.open(*window, path);
    QApplication::processEvents();

    EXPECT_EQ(messages, QStringList{OpenFailed(path)});
    EXPECT_EQ(paths(), expected);
    EXPECT_EQ(window->ActiveTabIndex(), activeBefore);
    EXPECT_TRUE(window->GetTabEditor(0)->Modified());
    EXPECT_TRUE(window->GetTabEditor(1)->Modified());
    EXPECT_EQ(window->GetTabEditor(0)->Text().bytes(), std::string("1<p>a</p>"));
    EXPECT_EQ(window->GetTabEditor(1)->Text().bytes(), std::string("2<p>b</p>"));
    // A modified document may be marked in either of two ways, by "* " in front of the caption or
    // by an odd image index, and the test accepts both.
    EXPECT_TRUE(window->TabCaptionText(0).startsWith(QStringLiteral("* ")) || window->TabImageIndex(0) % 2 == 1);
    if (fromBlankTab) {
        EXPECT_EQ(window->GetTabEditor(2)->TextLength().value, 0);
    }
    expectInStep();
}

namespace {

QString Missing(MainWindowTest&, const QString& dir)
{
    return dir + QStringLiteral("missing.html");
}

// Opening a pipe for reading normally blocks until some process opens it for writing. A window
// that tried a plain open here would hang the test instead of failing it.
QString Fifo(MainWindowTest&, const QString& dir)
{
    const QString p = dir + QStringLiteral("pipe.html");
    EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    return p;
}

// A file nobody may read (root too: the read runs without the overrides).
QString Unreadable(MainWindowTest&, const QString& dir)
{
    const QString p = dir + QStringLiteral("secret.html");
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>secret</p>");
    f.close();
    // All permission bits are taken away last, since the content could not be written through a
    // new open afterwards.
    QFile::setPermissions(p, QFileDevice::Permissions());
    return p;
}

void ByOpenFile(TFormVandrelMain& w, const QString& p)
{
    // perms ends with this function, so the checks made later by the test body run with the usual
    // rights again.
    ScopedFilePermissions perms;
    w.OpenFile(p, false);
}

// The recent-file list names the file, which was deleted meanwhile.
void ByRecentEntry(TFormVandrelMain& w, const QString& p)
{
    // The newest entry is listed first, so the menu's first item is the one just added. The test
    // triggers the item itself and so takes the road a click would take.
    w.AddRecentFile(p);
    const QList<QAction*> items = w.MenuRecent->actions();
    ASSERT_FALSE(items.isEmpty());
    items.first()->trigger();
}

void ByTemplate(TFormVandrelMain& w, const QString& p)
{
    w.OpenAsNewDocument(p);
}

void ByDrop(TFormVandrelMain& w, const QString& p)
{
    // The dropped files are handled in a pass of the idle dispatcher, so perms has to stay in
    // force until RunOnce returns and not only for DropFiles.
    ScopedFilePermissions perms;
    w.DropFiles({p});
    ui::IdleDispatcher::Instance().RunOnce();
}

}  // namespace

// Six ways of failing are combined with both starting tabs, which gives twelve tests.
INSTANTIATE_TEST_SUITE_P(EveryRoad, FailedOpenTest,
                         ::testing::Combine(::testing::Values(FailedOpenCase{"missing", Missing, ByOpenFile},
                                                              FailedOpenCase{"unreadable", Unreadable, ByOpenFile},
                                                              FailedOpenCase{"fifo", Fifo, ByOpenFile},
                                                              FailedOpenCase{"deletedRecent", Missing, ByRecentEntry},
                                                              FailedOpenCase{"template", Missing, ByTemplate},
                                                              FailedOpenCase{"droppedUnreadable", Unreadable, ByDrop}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             // Joins the case name and the starting tab, for example
                             // "missingFromBlankTab". The names must be unique within the suite,
                             // and the suffix keeps the two runs of one case apart.
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "FromBlankTab" : "FromDocument");
                         });

TEST_F(MainWindowTest, FifoChosenInTheOpenDialogShowsTheOpenMessage)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    ASSERT_TRUE(window->OpenFile(a, false));
    uievents::keyClicks(active(), QStringLiteral("1"));
    const QString pipe = tempPath(QStringLiteral("pipe.html"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    messages.clear();
    // The answer is queued before the command, which then takes it as the file chosen in the
    // dialog. The active document is modified beforehand to show that the failed choice does not
    // touch it.
    dialogAnswers = {{pipe}};
    window->ActFileExistOpenExecute();
    EXPECT_EQ(messages, QStringList{OpenFailed(pipe)});
    EXPECT_EQ(paths(), QStringList{a});
    EXPECT_TRUE(active()->Modified());
}

// ---------------------------------------------------------------------------
// A symbolic link and its target are one document.

TEST_F(MainWindowTest, SymbolicLinkAndItsTargetShareOneTab)
{
    const QString target = file(QStringLiteral("real.html"), "<p>real</p>");
    QDir().mkpath(tempPath(QStringLiteral("links")));
    const QString link = tempPath(QStringLiteral("links/alias.html"));
    ASSERT_TRUE(QFile::link(target, link));
    // This link stands inside the folder it points to, so the page is reached through a linked
    // folder although its own name is ordinary. Comparing only the last part of a path for a link
    // would miss it.
    const QString folderLink = tempPath(QStringLiteral("folderlink"));
    ASSERT_TRUE(QFile::link(tempPath(QString()), folderLink));

    ASSERT_TRUE(window->OpenFile(target, false));
    uievents::keyClicks(active(), QStringLiteral("x"));
    EXPECT_TRUE(window->OpenFile(link, false));
    EXPECT_TRUE(window->OpenFile(folderLink + QStringLiteral("/real.html"), false));
    // Both opens succeed without a new tab or a reload: the tab keeps the name it was first opened
    // under and the typed character survives.
    EXPECT_EQ(paths(), QStringList{target});
    EXPECT_TRUE(active()->Modified());

    // The other way round: the link first.
    answers = {QMessageBox::No};
    // The No set above turns down saving the typed character. Closing then goes through with the
    // change dropped, and the second half starts without the earlier tab.
    ASSERT_TRUE(window->ActFileCloseAllExecute());
    ASSERT_TRUE(window->OpenFile(link, false));
    EXPECT_TRUE(window->OpenFile(target, false));
    EXPECT_EQ(paths(), QStringList{link});
}

// ---------------------------------------------------------------------------
// Reload, save-all, drops and the template dialogs.

TEST_F(MainWindowTest, ReloadPutsTheFileAtTheTopOfTheRecentList)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    ASSERT_TRUE(window->OpenFile(a, false));
    ASSERT_TRUE(window->OpenFile(b, false));
    // The list runs from newest to oldest. Opening a and then b gives b, a, so the reload of a has
    // something to move.
    ASSERT_EQ(window->MRUList, (QStringList{b, a}));
    window->SetActiveTab(0);
    window->ActFileReloadExecute();
    EXPECT_EQ(window->MRUList, (QStringList{a, b}));
}

TEST_F(MainWindowTest, SaveAllKeepsTheActiveTabAndTheDialogFolder)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    window->NewEditorTab(kUntitled, false);
    uievents::keyClicks(active(), QStringLiteral("new"));
    ASSERT_TRUE(window->OpenFile(a, false));
    uievents::keyClicks(active(), QStringLiteral("1"));
    const int activeTab = window->ActiveTabIndex();
    const QString otherDir = tempPath(QStringLiteral("elsewhere"));
    QDir().mkpath(otherDir);
    const QString folder = tempPath(QStringLiteral("start"));
    QDir().mkpath(folder);
    window->TextSaveDialog->InitialDir = folder;

    // Only the untitled document needs a name, so a single answer is enough. It lies outside the
    // dialog's starting folder, which would show if saving all left that folder changed.
    dialogAnswers = {{otherDir + QStringLiteral("/u.html")}};
    window->ActFileSaveAllExecute();
    EXPECT_EQ(readAll(otherDir + QStringLiteral("/u.html")), QByteArray("new"));
    EXPECT_EQ(readAll(a), QByteArray("1a"));
    EXPECT_EQ(window->ActiveTabIndex(), activeTab);
    EXPECT_EQ(window->TextSaveDialog->InitialDir, folder);
}

TEST_F(MainWindowTest, DroppedNameLongerThan512CharactersOpensWhole)
{
    QString dir = tempPath(QString());
    // Each round adds 101 characters, and no single folder name passes 100, so the path grows
    // beyond 512 while every part stays within the usual limit for one file name.
    while (dir.size() < 700)
        dir += QString(100, u'd') + u'/';
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("page.html");
    writeAll(path, "<p>deep</p>");
    ASSERT_GT(path.size(), 512);
    window->DropFiles({path});
    ui::IdleDispatcher::Instance().RunOnce();
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
    EXPECT_EQ(paths(), QStringList{path});
    EXPECT_EQ(active()->Text().bytes(), std::string("<p>deep</p>"));
}

TEST_F(MainWindowTest, TemplateAndComponentSavesTakeTheDefaultExtensionOfTheOptions)
{
    // The expected names below depend on these two options, so the test stops at once if the
    // defaults differ.
    ASSERT_TRUE(LumoOption.AutoExtAdd);
    ASSERT_EQ(LumoOption.AutoExtStr, QStringLiteral("html"));
    active()->LoadText(SjisString("<p>t</p>"));
    // The chosen name has no extension. With the options above, "mine" must be written as
    // "mine.html", and the same goes for "part" in the component folder.
    dialogAnswers = {{window->TemplateFolder() + QStringLiteral("mine")}};
    window->ActFileTemplateSaveExecute();
    EXPECT_TRUE(QFileInfo::exists(window->TemplateFolder() + QStringLiteral("mine.html")));
    dialogAnswers = {{window->ComponentFolder() + QStringLiteral("part")}};
    window->ActFileComponentSaveExecute();
    EXPECT_TRUE(QFileInfo::exists(window->ComponentFolder() + QStringLiteral("part.html")));
    EXPECT_EQ(window->TextSaveDialog->DefaultExt, QStringLiteral("html"));
}

// ---------------------------------------------------------------------------
// Characters lost on the way in: every road reports them as opening does, and
// the mark remembers the file they came from, so that any save over that file
// asks first.

namespace {

// Three Hangul syllables that code page 932 lacks, on the first line.
const QByteArray kLossyBytes = QStringLiteral("<p>한국어 and 日本語</p>\r\n").toUtf8();

}  // namespace

struct LossyRoadCase {
    const char* name;
    // Brings the text of the lossy file at source into the active document;
    // answers the path to save over and the tab to save (-1, or -2 for the
    // template road).
    std::function<std::pair<QString, int>(MainWindowTest&, TFormVandrelMain&, const QString& source)> bring;
    // Counted from 1 in the active document, not in the source file: text inserted on the second
    // line is reported there as 2.
    int firstLostLine;
};

void PrintTo(const LossyRoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The case functions are lambdas outside the fixture and cannot reach protected members. The using
// declarations make these two helpers public, and the lambdas cast the fixture they receive to
// this type, which is its real type in this suite.
class LossyRoadTest : public MainWindowTest, public ::testing::WithParamInterface<LossyRoadCase> {
public:
    using MainWindowTest::tempPath;
    using MainWindowTest::writeAll;
};

TEST_P(LossyRoadTest, ReportsTheLossAndAsksBeforeEverySaveOverItsFile)
{
    const LossyRoadCase& c = GetParam();
    const QString source = file(QStringLiteral("lossy.html"), kLossyBytes);
    messages.clear();
    const auto [target, tab] = c.bring(*this, *window, source);

    // One message in total for the whole road: in the first case the two saves to a copy come
    // after the open and must add none.
    ASSERT_EQ(messages.size(), 1) << c.name;
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Shift-JIS で表せない文字が 3 個"))) << messages[0].toStdString();
    EXPECT_EQ(active()->LostCharacters(), 3);
    EXPECT_EQ(active()->FirstLostLine(), c.firstLostLine);

    messages.clear();
    answers = {QMessageBox::No};
    // A No makes the save answer false and leaves the bytes on disk as they were. The question is
    // asked because the target is the file the characters were lost from, even where the path is a
    // different name for it.
    EXPECT_FALSE(window->SaveDocument(target, tab));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("読み込み時に表せない文字"))) << messages[0].toStdString();
    EXPECT_EQ(readAll(target), kLossyBytes);

    // Yes writes; the file then holds what the document holds, and the next
    // save over it has nothing more to lose.
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(window->SaveDocument(target, tab));
    EXPECT_NE(readAll(target), kLossyBytes);
    messages.clear();
    // No answer is prepared for this save because no question may come: the Yes before it has
    // replaced the file, so the file and the document now agree and the count of lost characters
    // is back to 0.
    EXPECT_TRUE(window->SaveDocument(target, tab));
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
    EXPECT_EQ(active()->LostCharacters(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, LossyRoadTest,
    ::testing::Values(
        // Saved as a copy first (nothing to ask), then back over the original.
        LossyRoadCase{"savedAsCopyThenBack",
                      [](MainWindowTest& t, TFormVandrelMain& w, const QString& source) {
                          EXPECT_TRUE(w.OpenFile(source, false));
                          auto& self = static_cast<LossyRoadTest&>(t);
                          EXPECT_TRUE(w.SaveDocument(self.tempPath(QStringLiteral("copy.html")), -1));
                          // The copy now exists, and saving over it again still asks nothing,
                          // because the characters were lost from source and not from the copy.
                          EXPECT_TRUE(w.SaveDocument(self.tempPath(QStringLiteral("copy.html")), -1));
                          return std::pair{source, -1};
                      },
                      1},
        // Saved over the same file under another name: a symbolic link to it.
        LossyRoadCase{"savedThroughALink",
                      [](MainWindowTest& t, TFormVandrelMain& w, const QString& source) {
                          EXPECT_TRUE(w.OpenFile(source, false));
                          auto& self = static_cast<LossyRoadTest&>(t);
                          const QString link = self.tempPath(QStringLiteral("link.html"));
                          EXPECT_TRUE(QFile::link(source, link));
                          return std::pair{link, -1};
                      },
                      1},
        // A clean file replaced on disk by the lossy one, then reloaded.
        LossyRoadCase{"reloaded",
                      [](MainWindowTest& t, TFormVandrelMain& w, const QString& source) {
                          auto& self = static_cast<LossyRoadTest&>(t);
                          const QString page = self.tempPath(QStringLiteral("page.html"));
                          self.writeAll(page, "<p>ok</p>");
                          EXPECT_TRUE(w.OpenFile(page, false));
                          // QFile::copy refuses to overwrite, so the old page must be removed
                          // first. The tab stays open on the same path meanwhile, and the reload
                          // then finds the lossy bytes there.
                          QFile::remove(page);
                          EXPECT_TRUE(QFile::copy(source, page));
                          w.ActFileReloadExecute();
                          return std::pair{page, -1};
                      },
                      1},
        // A template with the lossy text, saved back as that template.
        LossyRoadCase{"template",
                      [](MainWindowTest&, TFormVandrelMain& w, const QString& source) {
                          EXPECT_TRUE(w.OpenAsNewDocument(source));
                          return std::pair{source, -2};
                      },
                      1},
        // A file inserted into the second line of a document, and the
        // document then saved over the inserted file.
        LossyRoadCase{"inserted",
                      [](MainWindowTest&, TFormVandrelMain& w, const QString& source) {
                          TVellEditorEx* ed = w.GetActiveEditor();
                          ed->LoadText(SjisString("a\r\nb"));
                          // The line "a" and its line end take offsets 0 to 2, so offset 3 is the
                          // start of the second line, in front of "b".
                          ed->SetSelStart(ed::DocOffset(3));
                          EXPECT_TRUE(w.InsertFileAtCaret(source));
                          return std::pair{source, -1};
                      },
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A file whose folder takes no new file is saved in place; a write that fails
// half-way leaves the old file as it was.

namespace {

// A file-size limit on the test process: a write past it fails (EFBIG), with
// the signal that would end the process ignored meanwhile.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit is lowered, so there is no moment at which a
        // write could end the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The old values are copied and only the soft limit is changed. An unprivileged process
        // cannot raise a hard limit again, so lowering that one would make the restore in the
        // destructor fail.
        rlimit lower = m_old;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Undone in reverse order: the limit is lifted before the signal gets its old handler back.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the same settings a second time, possibly while the original still
    // needs the limit.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// The inode tells a file written in place from one that was replaced: renaming a new file over the
// old one gives the path another inode.
ino_t InodeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

}  // namespace

TEST_F(MainWindowTest, InPlaceSaveThatFailsHalfWayLeavesTheOriginal)
{
    const QString dir = tempPath(QStringLiteral("locked"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/page.html");
    // Each line takes 15 bytes in Shift-JIS, so the loop stops after 67 lines at 1005 bytes.
    QByteArray original;
    while (original.size() < 1000)
        original += sj(QStringLiteral("<p>元の文</p>\r\n"));
    writeAll(path, original);
    ASSERT_TRUE(window->OpenFile(path, false));
    // 1500 lines of 17 bytes make 25500, so the new text totals 26505 bytes. The limit of 8192 set
    // below is therefore hit after the write has passed the old length and well before its end.
    const QString more = QStringLiteral("<p>新しい行</p>\r\n").repeated(1500);
    active()->SetSelStart(active()->TextLength());
    active()->SetSelText(cp932::fromUnicode(more));
    ASSERT_TRUE(active()->Modified());
    const ino_t inode = InodeOf(path);
    const QString backups = GetProfileFolder() + QStringLiteral("Temp/");
    // The file may be written but its folder takes no new entry, so saving through a new file and
    // a rename is ruled out. Both are set after the document was opened.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    messages.clear();
    {
        ScopedFilePermissions perms;
        ScopedFileSizeLimit limit(8192);
        EXPECT_FALSE(window->SaveDocument(path, -1));
    }
    EXPECT_EQ(messages, QStringList{OpenFailed(path)});
    EXPECT_EQ(readAll(path), original);
    EXPECT_TRUE(active()->Modified());
    // The profile's Temp folder must be empty after the failure as well as after the success.
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Without the limit the same save writes the file in place (the folder
    // still takes no new file) and keeps no copy.
    messages.clear();
    {
        ScopedFilePermissions perms;
        EXPECT_TRUE(window->SaveDocument(path, -1));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
    EXPECT_EQ(readAll(path), original + sj(more));
    // The same inode together with the new content proves that the existing file was written and
    // not swapped for another.
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_FALSE(active()->Modified());
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.html")});
    // The folder gets its write permission back, since without it the page inside could not be
    // removed when the temporary files are cleaned up.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
