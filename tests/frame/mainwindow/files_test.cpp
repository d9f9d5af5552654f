/*
 * Drives the main window through opening, saving, reloading, closing and restarting, then compares
 * the bytes on disk with the tabs, the editor text and the messages shown. Replies to questions go
 * into answers and file choices into dialogAnswers, and both must be loaded before the call that
 * asks, since that call uses them while it runs. The round trip suite runs one test over each
 * pairing of character code and line end, with FileBytes building the expected bytes. The other
 * tests take one road each, and some destroy and rebuild the window to see what survives in the
 * ini files.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"
#include "platform/ui/idle.h"

#include "foundation/codes/docflags.h"
#include "foundation/codes/formcodeset.h"
#include "foundation/codes/kanjicode.h"
#include "foundation/inigt.h"
#include "foundation/utils.h"
#include "tests/foundation/controls/filedialogs/uievents.h"

#include <QComboBox>
#include <QStringEncoder>
#include <QTimer>

#include <unistd.h>

namespace {

// The document text used for the round trips: Japanese, half-width kana,
// ASCII punctuation and a backslash-like trail byte (表).
const QString kText = QStringLiteral("<html>\r\n<p>日本語のテキスト、表示ｶﾀｶﾅ</p>\r\n\t<b>終わり</b>\r\n");

// The text of a case: JIS has no half-width katakana (the converter folds
// them into full-width ones), so its files hold full-width ones only.
QString CaseText(int code, const QString& text = kText)
{
    // The replacement must happen in the expected text too, because the round trip compares both
    // the editor text and the file bytes with what this returns.
    QString t = text;
    if (code == 1)
        t.replace(QStringLiteral("ｶﾀｶﾅ"), QStringLiteral("カタカナ"));
    return t;
}

// The bytes a file in code and line end holds, made without the program's
// own save road where the platform can make them.
QByteArray FileBytes(const QString& textIn, int code, int lineEnd)
{
    // The kana are folded before any encoding, so for code 1 every form derived below already
    // holds full-width ones. Line ends are changed next, while the text is still Unicode, so that
    // one replacement serves all codes.
    QString text = CaseText(code, textIn);
    // 0 keeps the CR LF that the text is written with, 1 makes it CR alone and 2 makes it LF
    // alone. Input that already holds single CR or LF characters would pass through unchanged.
    if (lineEnd == 1)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    else if (lineEnd == 2)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Shift-JIS is the base for codes 0 and 1 and for the fallback of code 2. The Unicode cases
    // below start from text instead, so they do not depend on this conversion.
    const SjisString sj = cp932::fromUnicode(text);
    const std::string sjis(sj.data(), sj.size());
    // The numbers are those GetCharCode returns: 0 Shift-JIS, 1 JIS, 2 EUC-JP, 3 UTF-8 with a byte
    // order mark, 4 UTF-8 without one, and anything else UTF-16 little endian.
    switch (code) {
    case 0:
        return QByteArray::fromStdString(sjis);
    case 1:
        return QByteArray::fromStdString(SjisToJis(sjis));
    case 2: {
        // Qt knows EUC-JP only when it is built with a codec library that has it, so the encoder
        // may be invalid; the program's own converter then makes the bytes.
        QStringEncoder enc("EUC-JP");
        return enc.isValid() ? QByteArray(enc.encode(text)) : QByteArray::fromStdString(SjisToEuc(sjis));
    }
    case 3:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case 4:
        return text.toUtf8();
    default: {
        // An encoder made without the WriteBom flag emits no byte order mark, so FF FE is put in
        // front by hand.
        QStringEncoder enc(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
    }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Every character code with every line end, through the open and save roads.

struct RoundTripCase {
    // Ranges from 0 to 5, with the meaning given by the switch in FileBytes.
    int code;
    // 0 for CR LF, 1 for CR, 2 for LF.
    int lineEnd;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RoundTripCase; a failing case then prints as code2_lineEnd1 rather than as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << "code" << c.code << "_lineEnd" << c.lineEnd;
}

// Joins the window fixture with a parameter, which TEST_P needs; a plain TEST_F on MainWindowTest
// has no GetParam.
class RoundTripTest : public MainWindowTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Opens a file, saves it to a copy, then edits the copy and saves over it. The expected bytes come
// from FileBytes both times, so a code or line end lost at either save shows as a byte difference.
TEST_P(RoundTripTest, OpenThenSaveGivesTheSameBytes)
{
    const auto [code, lineEnd] = GetParam();
    const QByteArray bytes = FileBytes(kText, code, lineEnd);
    const QString path = file(QStringLiteral("doc.html"), bytes);
    ASSERT_TRUE(window->OpenFile(path, false));
    TVellEditorEx* ed = active();
    EXPECT_EQ(GetCharCode(ed->Tag()), code);
    EXPECT_EQ(GetLineEndCode(ed->Tag()), lineEnd);
    // The expected text has no lineEnd in it: a file with CR or LF alone must reach the editor
    // with CR LF, and only the tag remembers what the file had.
    EXPECT_EQ(cp932::toUnicode(ed->Text()), CaseText(code));  // Shift-JIS with CR LF in the editor
    EXPECT_EQ(ed->LostCharacters(), 0);
    EXPECT_FALSE(ed->Modified());

    // Saving to another path moves the document there, as the paths() check shows, so the
    // overwrite further down writes to the copy and not to doc.html.
    const QString copy = tempPath(QStringLiteral("copy.html"));
    ASSERT_TRUE(window->SaveDocument(copy, -1));
    EXPECT_EQ(readAll(copy), bytes);
    EXPECT_EQ(paths()[0], copy);

    // Edited and saved over itself: the code and line end stay.
    ed->SetSelStart(ed::DocOffset(0));
    // In Shift-JIS this character is 95 5C, and its second byte equals an ASCII backslash, so code
    // that walks the text byte by byte could split or escape it.
    ed->SetSelText(cp932::fromUnicode(QStringLiteral("表")));
    ASSERT_TRUE(window->ActFileOverwriteSaveExecute());
    // Building the expected bytes from the joined text puts the new character after the byte order
    // mark for codes 3 and 5, and inside the JIS escape sequences for code 1.
    EXPECT_EQ(readAll(copy), FileBytes(QStringLiteral("表") + kText, code, lineEnd));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// Six codes times three line ends give 18 cases. A new code needs a wider loop here and its own
// case in FileBytes, whose default branch would otherwise encode it as UTF-16.
INSTANTIATE_TEST_SUITE_P(AllCodes, RoundTripTest, ::testing::ValuesIn([] {
                             std::vector<RoundTripCase> v;
                             for (int c = 0; c < 6; ++c)
                                 for (int l = 0; l < 3; ++l)
                                     v.push_back({c, l});
                             return v;
                         }()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique; the last case becomes
                             // code5_lineEnd2.
                             return "code" + std::to_string(info.param.code) + "_lineEnd"
                                 + std::to_string(info.param.lineEnd);
                         });

// The last line ends without a break, and a save that writes a break after each line would add two
// bytes to the file.
TEST_F(MainWindowTest, MissingFinalLineBreakStaysMissing)
{
    const QString path = file(QStringLiteral("a.html"), sj(QStringLiteral("一行目\r\n最後")));
    ASSERT_TRUE(window->OpenFile(path, false));
    ASSERT_TRUE(window->SaveDocument(path, -1));
    EXPECT_EQ(readAll(path), sj(QStringLiteral("一行目\r\n最後")));
}

TEST_F(MainWindowTest, NulBytesOpenAsBlanksUnconvertedAndLossy)
{
    // The length is given because the literal contains a NUL; without it QByteArray would stop
    // there and hold just the a.
    const QByteArray bytes("a\0b\nc", 5);
    const QString path = file(QStringLiteral("nul.txt"), bytes);
    ASSERT_TRUE(window->OpenFile(path, false));
    // The editor holds lines: the LF ends a line like any break.
    EXPECT_EQ(active()->Text().bytes(), std::string("a b\r\nc"));
    // The whole tag is 0, so the file counts as Shift-JIS with CR LF although its only break was
    // an LF. That is why the final save writes CR LF.
    EXPECT_EQ(active()->Tag(), 0);
    EXPECT_GT(active()->LostCharacters(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path));

    // Saving over the file asks; No leaves the file alone.
    answers = {QMessageBox::No};
    // The refused save returns false, and its question is the second entry in messages after the
    // warning from opening.
    EXPECT_FALSE(window->SaveDocument(path, -1));
    EXPECT_EQ(readAll(path), bytes);
    ASSERT_EQ(messages.size(), 2);
    answers = {QMessageBox::Yes};
    EXPECT_TRUE(window->SaveDocument(path, -1));
    EXPECT_EQ(readAll(path), QByteArray("a b\r\nc"));  // Shift-JIS with CR LF, as recorded
}

TEST_F(MainWindowTest, LossyUtf8FileIsMarkedAndAsksBeforeOverwriting)
{
    // The three Hangul syllables do not exist in the editor's Shift-JIS, while the kanji do, so
    // exactly 3 characters are lost. They stand on the first line, which also shows that
    // FirstLostLine counts from 1.
    const QByteArray bytes = QStringLiteral("<p>한국어 and 日本語</p>\r\n").toUtf8();
    const QString path = file(QStringLiteral("kr.html"), bytes);
    ASSERT_TRUE(window->OpenFile(path, false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("3"))) << messages[0].toStdString();
    EXPECT_EQ(active()->LostCharacters(), 3);
    EXPECT_EQ(active()->FirstLostLine(), 1);
    // Losing characters does not change the recorded code: the document would still be written as
    // UTF-8 without a mark.
    EXPECT_EQ(GetCharCode(active()->Tag()), 4);

    answers = {QMessageBox::No};
    EXPECT_FALSE(window->ActFileOverwriteSaveExecute());
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(messages.size(), 2);

    // A template save leaves the document's own file as it was: still lossy.
    dialogAnswers = {{window->TemplateFolder() + QStringLiteral("k.lmt")}};
    // The message count stays at 2 after this, so writing a template asks nothing even though the
    // text is lossy.
    window->ActFileTemplateSaveExecute();
    EXPECT_EQ(active()->LostCharacters(), 3);
    EXPECT_EQ(messages.size(), 2);

    // Saving under a new name does not ask (nothing is overwritten); the mark
    // still names the file the characters were lost from.
    const QString other = tempPath(QStringLiteral("kr2.html"));
    EXPECT_TRUE(window->SaveDocument(other, -1));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(active()->LostCharacters(), 3);
}

// The target is readable but cannot be written, which takes two setups: permissions stop an
// ordinary user, but root passes them by. After the failure the file, the modified flag and the
// path must all be as before.
TEST_F(MainWindowTest, FailedSaveLeavesFileIntactAndDocumentModified)
{
    QString dir, path;
    QByteArray original;
    if (geteuid() == 0) {
        // root writes into any folder; /sys is a read-only file system.
        path = QStringLiteral("/sys/kernel/address_bits");
        original = readAll(path);
        ASSERT_FALSE(original.isEmpty());
    } else {
        dir = tempPath(QStringLiteral("ro"));
        QDir().mkpath(dir);
        path = dir + QStringLiteral("/page.html");
        original = sj(QStringLiteral("<p>元の文</p>\r\n"));
        writeAll(path, original);
        // Both the file and its folder lose write permission, so neither writing in place nor
        // putting a new file in its place can succeed. The content must be written before this.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(window->OpenFile(path, false));
    uievents::keyClicks(active(), QStringLiteral("x"));
    ASSERT_TRUE(active()->Modified());
    // Drops whatever opening may have reported, so the count of 1 below covers the failed save
    // alone.
    messages.clear();
    EXPECT_FALSE(window->ActFileOverwriteSaveExecute());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ファイル ") + path + QStringLiteral(" はオープンできませんでした。"));
    EXPECT_EQ(readAll(path), original);
    EXPECT_TRUE(active()->Modified());
    EXPECT_EQ(paths()[0], path);
    // The modified mark may be shown in either of two ways, an odd tab image index or a caption
    // starting with an asterisk, and the test accepts both.
    EXPECT_TRUE(window->TabImageIndex(0) % 2 == 1 || window->TabCaptionText(0).startsWith(QStringLiteral("* ")));
    // Entries can be deleted from a folder only while it is writable, so the permission returns
    // before any cleanup. In the root branch dir is empty and nothing was changed.
    if (!dir.isEmpty())
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MainWindowTest, FailedOpenLeavesNoTabBehind)
{
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("a.html"), "a"), false));
    const QString missing = tempPath(QStringLiteral("missing.html"));
    EXPECT_FALSE(window->OpenFile(missing, false));
    // value(0) gives an empty string when no message came, so the test fails on the comparison
    // instead of on an index out of range.
    EXPECT_EQ(messages.value(0), QStringLiteral("ファイル ") + missing + QStringLiteral(" はオープンできませんでした。"));
    EXPECT_EQ(window->TabCount(), 1);
    EXPECT_EQ(QFileInfo(paths()[0]).fileName(), QStringLiteral("a.html"));
    expectInStep();

    // A failed open into the reused untitled tab resets it.
    window->ActFileCloseExecute();
    // Closing the only document leaves an untitled tab, which the open takes over. After the
    // failure that tab must be untitled again and not carry the missing path.
    EXPECT_FALSE(window->OpenFile(missing, false));
    EXPECT_EQ(paths(), QStringList{kUntitled});
    expectInStep();
}

TEST_F(MainWindowTest, OpenDialogReusesEmptyUntitledTabThenAddsTabs)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    dialogAnswers = {{a, b}};
    window->ActFileExistOpenExecute();
    // One dialog returned two files: the first took the empty untitled tab and the second got a
    // new one, so no untitled entry remains.
    EXPECT_EQ(paths(), (QStringList{a, b}));
    expectInStep();
    // A typed name of a missing file becomes a new empty tab with that path.
    const QString fresh = tempPath(QStringLiteral("new.html"));
    answers = {QMessageBox::Yes};  // the dialog's create question
    dialogAnswers = {{fresh}};
    window->ActFileExistOpenExecute();
    EXPECT_EQ(paths().value(2), fresh);
    EXPECT_EQ(active()->TextLength().value, 0);
}

TEST_F(MainWindowTest, HighlighterByExtensionAndXhtmlDetection)
{
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("a.pl"), "print 1;"), false));
    EXPECT_EQ(active()->Fountain(), fkPerl);
    // The extension .txt alone would not give HTML; the second argument of OpenFile forces it.
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("b.txt"), "x"), true));
    EXPECT_EQ(active()->Fountain(), fkHTML);  // the HTML flag
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("c.xhtml"), "<?xml version=\"1.0\"?>\r\n<html/>"), false));
    EXPECT_EQ(active()->Fountain(), fkHTML);
    EXPECT_TRUE(IsXHTMLMode(active()->Tag()));
    // Here the declaration is in capitals and the extension is .html, and the XHTML mode stays
    // off.
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("d.html"), "<?XML version=\"1.0\"?>"), false));
    EXPECT_FALSE(IsXHTMLMode(active()->Tag()));
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("e.java"), "class A{}"), false));
    EXPECT_EQ(active()->Fountain(), fkJava);
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("f.unknown"), "x"), false));
    EXPECT_EQ(active()->Fountain(), fkNone);
}

TEST_F(MainWindowTest, ReloadAsksWhenModifiedAndEndsXhtmlMode)
{
    const QString path = file(QStringLiteral("x.xhtml"), "<?xml version=\"1.0\"?>\r\n<p/>");
    ASSERT_TRUE(window->OpenFile(path, false));
    ASSERT_TRUE(IsXHTMLMode(active()->Tag()));
    uievents::keyClicks(active(), QStringLiteral("zz"));
    answers = {QMessageBox::No};
    window->ActFileReloadExecute();
    EXPECT_TRUE(active()->Modified());
    // The text is compared exactly: this question shows the bare file name and ends in an ASCII
    // question mark, while the one asked on closing ends in a full-width one.
    EXPECT_EQ(messages.value(0), QStringLiteral("x.xhtml の変更を破棄して再読み込みしますか?"));
    answers = {QMessageBox::Yes};
    window->ActFileReloadExecute();
    EXPECT_FALSE(active()->Modified());
    EXPECT_EQ(active()->Text().bytes(), std::string("<?xml version=\"1.0\"?>\r\n<p/>"));
    // The reloaded text still begins with the XML declaration, yet the mode is off: a reload does
    // not set it again the way opening does.
    EXPECT_FALSE(IsXHTMLMode(active()->Tag()));
}

TEST_F(MainWindowTest, TemplateSaveKeepsPathCaptionAndRecentList)
{
    const QString path = file(QStringLiteral("page.html"), "<p>tpl</p>");
    ASSERT_TRUE(window->OpenFile(path, false));
    uievents::keyClicks(active(), QStringLiteral("q"));
    // Taken after the open, which may itself change the list, so the later comparisons see only
    // what the template commands do.
    const QStringList recent = window->MRUList;
    dialogAnswers = {{window->TemplateFolder() + QStringLiteral("mine.lmt")}};
    window->ActFileTemplateSaveExecute();
    EXPECT_TRUE(QFileInfo::exists(window->TemplateFolder() + QStringLiteral("mine.lmt")));
    EXPECT_EQ(paths()[0], path);
    EXPECT_EQ(window->TabCaptionText(0), QStringLiteral("page.html"));
    EXPECT_EQ(window->MRUList, recent);
    EXPECT_FALSE(active()->Modified());
    // TemplateFolder ends in a slash, as the names appended to it directly show, while the folder
    // given to the dialog does not.
    EXPECT_EQ(dialogDirs.value(0) + u'/', window->TemplateFolder());

    // Opening the template gives a new untitled, unmodified document.
    dialogAnswers = {{window->TemplateFolder() + QStringLiteral("mine.lmt")}};
    window->ActFileTemplateOpenExecute();
    EXPECT_EQ(paths().last(), kUntitled);
    // The typed q stands in front because the caret was at the start of the text after opening.
    EXPECT_EQ(active()->Text().bytes(), std::string("q<p>tpl</p>"));
    EXPECT_FALSE(active()->Modified());
    EXPECT_EQ(window->MRUList, recent);
}

TEST_F(MainWindowTest, ComponentInsertedAtTheCaret)
{
    // The folder may not exist yet, and the component file could not be written without it.
    QDir().mkpath(window->ComponentFolder());
    writeAll(window->ComponentFolder() + QStringLiteral("c.lmc"), "<hr>\n");
    active()->LoadText(SjisString("ab"));
    active()->SetSelStart(ed::DocOffset(1));
    dialogAnswers = {{window->ComponentFolder() + QStringLiteral("c.lmc")}};
    window->ActFileComponentOpenExecute();
    // The caret stood between a and b, and the single LF of the component file became CR LF on
    // insertion, as in opened files.
    EXPECT_EQ(active()->Text().bytes(), std::string("a<hr>\r\nb"));
    EXPECT_FALSE(window->InsertFileAtCaret(tempPath(QStringLiteral("none.lmc"))));
    EXPECT_EQ(active()->Text().bytes(), std::string("a<hr>\r\nb"));
}

TEST_F(MainWindowTest, CloseAllStopsAtCancelOnTheSecondModifiedDocument)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    ASSERT_TRUE(window->OpenFile(a, false));
    ASSERT_TRUE(window->OpenFile(b, false));
    // The caret of a newly opened document is at the start, so the text becomes 1a here and 2b in
    // the second tab.
    window->GetTabEditor(0)->SetSelText(SjisString("1"));
    window->GetTabEditor(1)->SetSelText(SjisString("2"));
    // Used in tab order: Yes saves a.html, then Cancel at b.html stops the whole command. Neither
    // tab may close, although the first is already saved and no longer modified.
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    EXPECT_FALSE(window->ActFileCloseAllExecute());
    EXPECT_EQ(window->TabCount(), 2);
    EXPECT_EQ(paths(), (QStringList{a, b}));
    EXPECT_EQ(readAll(a), QByteArray("1a"));
    EXPECT_EQ(readAll(b), QByteArray("b"));
    EXPECT_FALSE(window->GetTabEditor(0)->Modified());
    EXPECT_TRUE(window->GetTabEditor(1)->Modified());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("b.html の変更をファイルに保存しますか？"));

    // One answer is enough now, since the earlier Yes left b.html as the only modified document.
    answers = {QMessageBox::No};
    EXPECT_TRUE(window->ActFileCloseAllExecute());
    EXPECT_EQ(paths(), QStringList{kUntitled});
    EXPECT_EQ(readAll(b), QByteArray("b"));
    expectInStep();
}

TEST_F(MainWindowTest, QuitAsksEveryModifiedDocument)
{
    // The window has to be shown first, or the isVisible check after the cancelled close would
    // fail for the wrong reason.
    window->show();
    window->GetTabEditor(0)->SetSelText(SjisString("x"));
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    answers = {QMessageBox::No};
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, UntitledDocumentSavesThroughTheDialog)
{
    active()->SetSelText(SjisString("new text"));
    const QString target = tempPath(QStringLiteral("saved.html"));
    dialogAnswers = {{target}};
    // An untitled document has no file to overwrite, so the command takes its path from the save
    // dialog. The path, caption and recent list then follow the chosen name.
    EXPECT_TRUE(window->ActFileOverwriteSaveExecute());
    EXPECT_EQ(readAll(target), QByteArray("new text"));
    EXPECT_EQ(paths()[0], target);
    EXPECT_EQ(window->TabCaptionText(0), QStringLiteral("saved.html"));
    EXPECT_EQ(window->MRUList.value(0), target);
}

TEST_F(MainWindowTest, CodeSetChangesTheSaveCodeOnly)
{
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QStringLiteral("日本").toUtf8();
    const QString path = file(QStringLiteral("u.html"), bytes);
    ASSERT_TRUE(window->OpenFile(path, false));
    ASSERT_EQ(GetCharCode(active()->Tag()), 3);
    // Queued before the command because the dialog blocks inside it; the timer fires in the
    // dialog's own event loop, where FormCodeSet exists. Queued afterwards, it would never get to
    // run, as the dialog would stay open.
    QTimer::singleShot(0, [] {
        ASSERT_NE(FormCodeSet, nullptr);
        FormCodeSet->ComboKanji->setCurrentIndex(4);  // UTF-8N
        FormCodeSet->ComboRet->setCurrentIndex(2);    // LF
        FormCodeSet->accept();
    });
    window->ActFileCodeSetExecute();
    EXPECT_EQ(GetCharCode(active()->Tag()), 4);
    EXPECT_EQ(GetLineEndCode(active()->Tag()), 2);
    // The text itself is unchanged, but choosing another code counts as a modification because the
    // file on disk no longer matches.
    EXPECT_TRUE(active()->Modified());
    ASSERT_TRUE(window->ActFileOverwriteSaveExecute());
    // The file shrinks from 9 bytes to 6 as the byte order mark goes. The text has no line break,
    // so the LF choice shows only in the tag.
    EXPECT_EQ(readAll(path), QStringLiteral("日本").toUtf8());
}

TEST_F(MainWindowTest, RecentFilesNewestFirstAndKeptInMiscIni)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    ASSERT_TRUE(window->OpenFile(a, false));
    ASSERT_TRUE(window->OpenFile(b, false));
    window->SetActiveTab(0);
    // Opening alone would leave b in front; saving a moves it back to the top without listing it
    // twice.
    ASSERT_TRUE(window->SaveDocument(a, -1));
    EXPECT_EQ(window->MRUList, (QStringList{a, b}));
    window.reset();
    TMemIniFile::ForgetShared();
    TMemIniFile misc(GetProfileFolder() + QStringLiteral("Misc.ini"));
    // The keys count from 1, and MRU1 holds the newest file.
    EXPECT_EQ(misc.ReadString(QStringLiteral("History"), QStringLiteral("MRU1"), QString()), a);
    EXPECT_EQ(misc.ReadString(QStringLiteral("History"), QStringLiteral("MRU2"), QString()), b);
    window = std::make_unique<TFormVandrelMain>();
    // Checked before FormShow, so the list must already be loaded by the constructor.
    EXPECT_EQ(window->MRUList, (QStringList{a, b}));
    window->FormShow({});
}

TEST_F(MainWindowTest, DroppedFilesOpenOnTheNextIdleAndPicturesGoToTheImageHook)
{
    const QString jpeg = file(QStringLiteral("p.jpeg"), "not really");
    const QString jpg = file(QStringLiteral("P.JPG"), "x");
    const QString html = file(QStringLiteral("d.html"), "<p>");
    QStringList images;
    window->OnDropImage = [&](const QString& p) { images << p; };
    // Only queues the paths; the sorting into documents and pictures happens when the idle
    // dispatcher runs.
    window->DropFiles({jpeg, jpg, html});
    EXPECT_TRUE(window->DropsPending);
    ui::IdleDispatcher::Instance().RunOnce();
    EXPECT_FALSE(window->DropsPending);
    // The extension decides, not the content: P.JPG goes to the hook, but p.jpeg is not taken for
    // a picture and opens as a document.
    EXPECT_EQ(paths(), (QStringList{jpeg, html}));
    EXPECT_EQ(images, QStringList{jpg});
    EXPECT_TRUE(window->DroppedFiles.isEmpty());
}

TEST_F(MainWindowTest, StartArgumentsOpenFilesWithTheHtmlSwitch)
{
    window.reset();
    const QString a = file(QStringLiteral("a.txt"), "a");
    const QString b = file(QStringLiteral("b.txt"), "b");
    window = std::make_unique<TFormVandrelMain>();
    // The switch affects only the files after it, so a.txt opens plain and b.txt as HTML. The
    // first file ends up as the active tab.
    window->FormShow({a, QStringLiteral("/src"), b});
    EXPECT_EQ(paths(), (QStringList{a, b}));
    EXPECT_EQ(window->ActiveTabIndex(), 0);
    EXPECT_EQ(window->GetTabEditor(0)->Fountain(), fkNone);
    EXPECT_EQ(window->GetTabEditor(1)->Fountain(), fkHTML);
}

TEST_F(MainWindowTest, PickerLinksRelativeToTheActiveDocument)
{
    QDir().mkpath(tempPath(QStringLiteral("site/img")));
    const QString page = file(QStringLiteral("site/index.html"), "<p>");
    const QString pic = file(QStringLiteral("site/img/Logo.PNG"), "png");
    // The link is worked out from the folder of the active document, so the page must be open
    // before the picker runs: site/img/Logo.PNG seen from site gives img/Logo.PNG.
    ASSERT_TRUE(window->OpenFile(page, false));
    dialogAnswers = {{pic}};
    TGetFilePath req;
    InitGetFilePath(req);
    req.Kind = 0;
    ExecuteGetFilePath(req);
    EXPECT_TRUE(req.Executed);
    EXPECT_EQ(req.FileName, pic);
    // AutoLower keeps the case: img/logo.png would name no file.
    EXPECT_EQ(req.LinkPath, QStringLiteral("img/Logo.PNG"));
    EXPECT_EQ(dialogDirs.value(0), tempPath(QStringLiteral("site")));
}

TEST_F(MainWindowTest, FolderOpensTheTextDialogThereWithoutTheExplorer)
{
    LumoOption.AutoExplorer = true;  // no explorer page yet: the dialog road
    QDir().mkpath(tempPath(QStringLiteral("web")));
    const QString a = file(QStringLiteral("web/a.html"), "a");
    const QString fresh = tempPath(QStringLiteral("web/fresh.html"));
    answers = {QMessageBox::Yes};  // create the missing one
    dialogAnswers = {{a, fresh}};
    // OpenFile accepts a folder and returns true; the dialog starts in that folder and its choices
    // open as tabs.
    EXPECT_TRUE(window->OpenFile(tempPath(QStringLiteral("web")), false));
    EXPECT_EQ(dialogDirs.value(0), tempPath(QStringLiteral("web")));
    EXPECT_EQ(paths(), (QStringList{a, fresh})) << paths().join(u'|').toStdString() << " files "
                                                << window->TextOpenDialog->Files.join(u'|').toStdString()
                                                << " msgs " << messages.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh));  // a new empty tab, nothing written yet
    EXPECT_FALSE(window->TextOpenDialog->Options & ofCreatePrompt);

    // With an explorer page the folder goes there instead.
    QStringList shown;
    window->OnExplorerShowFolder = [&](const QString& f) { shown << f; };
    EXPECT_TRUE(window->ShowFolder(tempPath(QStringLiteral("web"))));
    EXPECT_EQ(shown, QStringList{tempPath(QStringLiteral("web"))});
    // Still the one dialog from before: with the hook set, ShowFolder opens none.
    EXPECT_EQ(dialogDirs.size(), 1);
}

TEST_F(MainWindowTest, WithoutLoadConversionJisIsKeptAsItsBytes)
{
    LumoOption.LoadToConv = false;
    // This local hides the helper of the same name that other tests call, so sj(...) cannot be
    // used in this test.
    const SjisString sj = cp932::fromUnicode(QStringLiteral("漢字の文\r\n"));
    const QByteArray jis = QByteArray::fromStdString(SjisToJis(sj.bytes()));
    const QString path = file(QStringLiteral("j.txt"), jis);
    ASSERT_TRUE(window->OpenFile(path, false));
    // The file is recorded as code 0 and not as JIS, so saving applies no conversion and the
    // escape sequences come back byte for byte.
    EXPECT_EQ(GetCharCode(active()->Tag()), 0);
    EXPECT_EQ(QByteArray::fromStdString(active()->Text().bytes()), jis);
    ASSERT_TRUE(window->SaveDocument(path, -1));
    EXPECT_EQ(readAll(path), jis);
}

TEST_F(MainWindowTest, OpenDocumentsAtExitReopenWithBootActionMinusOne)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b, c.html"), "b");  // a name that needs quoting
    ASSERT_TRUE(window->OpenFile(a, false));
    ASSERT_TRUE(window->OpenFile(b, false));
    window->ActFileNewOpenExecute();
    ASSERT_EQ(paths(), (QStringList{a, b, kUntitled}));
    // Must be set before the window is destroyed, as the list of open documents is stored by then.
    LumoOption.BootAction = -1;
    window.reset();

    window = std::make_unique<TFormVandrelMain>();
    const QStringList quit = CommaTextToList(window->Ini().ReadString(QStringLiteral("General"), QStringLiteral("QuitState"), QString()));
    EXPECT_EQ(quit, (QStringList{a, b, kUntitled}));
    LumoOption.BootAction = -1;
    window->FormShow({});
    // The stored list has three entries, but the untitled one names no file and is left out on
    // reopening.
    EXPECT_EQ(paths(), (QStringList{a, b}));
    EXPECT_EQ(window->ActiveTabIndex(), 0);

    // Any other start-up option writes it empty.
    LumoOption.BootAction = 0;
    window.reset();
    window = std::make_unique<TFormVandrelMain>();
    // The default is x so that a missing key would fail the test: the entry has to be present and
    // empty.
    EXPECT_TRUE(window->Ini().ReadString(QStringLiteral("General"), QStringLiteral("QuitState"), QStringLiteral("x")).isEmpty());
    window->FormShow({});
}
