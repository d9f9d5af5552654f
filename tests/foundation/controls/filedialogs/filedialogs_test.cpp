/*
 * Runs the file dialogs without a user by installing a runner that stands in for the modal loop:
 * Execute sets the dialog up, hands it to the runner, and takes the returned code as the user's
 * answer. The runner is the place to read or change the widgets, since the preview parts are gone
 * once Execute returns. On this rest the tests of the filters, the remembered size, the picture
 * and text previews and the shared picker. The runner, the picker host, the remembered growth and
 * the options are shared by the process, so tests that set them must put them back or reset them
 * first.
 */
#include "foundation/controls/filedialogs/filedialogs.h"
#include "foundation/controls/filedialogs/getfilepath.h"

#include "foundation/options.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include "tests/foundation/controls/filedialogs/uievents.h"
#include <QTimer>

#include <unistd.h>

namespace {

// Installs a dialog runner for one test and removes it afterwards.
class RunnerScope {
public:
    // The runner is static and so serves whichever dialog executes next. Scopes do not nest: the
    // destructor installs an empty runner, not the previous one. The lambdas capture locals by
    // reference, so a scope is declared after the variables it fills.
    explicit RunnerScope(TFileDialogRunner r) { TCoolOpenDialog::SetDialogRunner(std::move(r)); }
    ~RunnerScope() { TCoolOpenDialog::SetDialogRunner({}); }
};

int AcceptWith(QFileDialog& dialog, const QString& path)
{
    dialog.selectFile(path);
    // accept is protected in QFileDialog, so it is called by name through the meta-object. The
    // direct connection runs it before the next line, and result then tells whether the dialog
    // took the path or stayed open.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    return dialog.result();
}

QStringList ComboTexts(QFileDialog& dialog)
{
    QStringList out;
    // fileTypeCombo is the object name inside Qt's own widget dialog. Without such a combo the
    // list stays empty.
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
    return out;
}

QStringList ModelFilters(QFileDialog& dialog)
{
    // Reads the patterns that really narrow the listing, which may differ from those named in the
    // caption.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        return model->nameFilters();
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// The filter sets: each entry shows its caption and filters by its real patterns.

struct FilterCase {
    const char* name;
    int kind;
    int entry;  // from 0
    const char* caption;
    const char* patterns;  // as QFileDialog gets them
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilterSetTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterSetTest, DialogShowsCaptionAndAppliesRealPatterns)
{
    const FilterCase& c = GetParam();
    TCoolOpenDialog dlg;
    dlg.Filter = FilePickerFilter(c.kind);
    // FilterIndex counts from 1, while the table and the combo box count from 0.
    dlg.FilterIndex = c.entry + 1;
    QStringList captions, applied;
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog& d) {
        captions = ComboTexts(d);
        applied = ModelFilters(d);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(dlg.Execute());
    // Fatal on purpose of the next line, which would read past the end of a shorter list.
    ASSERT_GT(captions.size(), c.entry);
    EXPECT_EQ(captions[c.entry].toStdString(), std::string(c.caption));
    EXPECT_EQ(applied.join(u' ').toStdString(), std::string(c.patterns));
}

// The caption shows *.* but the pattern applied is a bare *, which also takes names without a dot.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FilterSetTest,
    ::testing::Values(
        FilterCase{"AnyFirstIsAll", 0, 0, "すべてのファイル (*.*)", "*"},
        FilterCase{"AnyHtmlNamesFewerPatterns", 0, 1,
                   "HTML ファイル (*.htm; *.html; *.shtml; *.xhtml; *.phtml; *.php*; *.asp)",
                   "*.htm *.html *.shtml *.php* *.asp"},
        FilterCase{"AnyLastIsText", 0, 8, "テキストファイル (*.txt)", "*.txt"},
        FilterCase{"SoundAiff", 1, 3, "AIFF ファイル (*.aif; *.aiff)", "*.aif *.aiff"},
        FilterCase{"ImageAll", 2, 0, "すべてのイメージ ファイル (*.png; *.mng; *.jpg; *.jpeg; *.gif)",
                   "*.png *.mng *.jpg *.jpeg *.gif"},
        FilterCase{"StyleSheet", 3, 0, "カスケード スタイルシート ファイル (*.css)", "*.css"},
        FilterCase{"PageCgi", 4, 4, "CGI スクリプト ファイル (*.cgi; *.pl)", "*.cgi *.pl"},
        FilterCase{"PageSecondIsAll", 5, 1, "すべてのファイル (*.*)", "*"},
        FilterCase{"Icon", 6, 0, "アイコン ファイル (*.ico)", "*.ico"},
        FilterCase{"ScriptVbs", 7, 2, "VB Script ファイル (*.vbs)", "*.vbs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterSets, EntryCountsPerKind)
{
    // The position in the array is the kind. Kind 0 has 9 entries, so its last one is entry 8 in
    // the table above.
    const int counts[] = {9, 6, 6, 2, 7, 2, 2, 4};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(ParseFileFilter(FilePickerFilter(kind)).size(), counts[kind]) << kind;
}

TEST(FilterSets, RealHtmlPatternsDoNotMatchXhtml)
{
    // The caption names *.xhtml, the patterns do not: a.xhtml is not listed.
    const auto entries = ParseFileFilter(FilePickerFilter(5));
    const QStringList pats = entries[0].patterns;
    EXPECT_FALSE(QDir::match(pats, QStringLiteral("a.xhtml")));
    // php3 passes through *.php*, and the upper-case name below passes because QDir::match ignores
    // case.
    EXPECT_TRUE(QDir::match(pats, QStringLiteral("a.php3")));
    EXPECT_TRUE(QDir::match(pats, QStringLiteral("INDEX.HTM")));
}

struct IndexCase {
    const char* name;
    // Counts from 1 like the dialog's own index. Values below 1 fall back to the first entry: 0
    // and -1 give row 0, while 3 gives row 2.
    int filterIndex;
    int expectedRow;
};
void PrintTo(const IndexCase& c, std::ostream* os)
{
    *os << c.name;
}
class FilterIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(FilterIndexTest, PickerOpensOnEntry)
{
    TCoolOpenDialog dlg;
    TFilePickerHost host;
    host.OpenDialogPublic = &dlg;
    SetFilePickerHost(host);
    // No combo box answers -99, so this value in a failure means that the runner was not called.
    int row = -99;
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog& d) {
        row = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentIndex();
        return int(QDialog::Rejected);
    });
    TGetFilePath req;
    InitGetFilePath(req);
    req.Kind = 0;
    req.FilterIndex = GetParam().filterIndex;
    ExecuteGetFilePath(req);
    EXPECT_EQ(row, GetParam().expectedRow);
    EXPECT_FALSE(req.Executed);
    EXPECT_TRUE(req.FileName.isEmpty());
    // The host holds a pointer to the local dialog, which dies at the end of this test.
    SetFilePickerHost({});
}

INSTANTIATE_TEST_SUITE_P(Picker, FilterIndexTest,
                         ::testing::Values(IndexCase{"Zero", 0, 0}, IndexCase{"MinusOne", -1, 0},
                                           IndexCase{"Three", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The remembered growth.

TEST(DialogSize, GrowthCarriesToNextDialogAndNaturalSizeIsTheMinimum)
{
    // The growth is shared by the whole dialog family and may be left over from an earlier test.
    TCoolOpenDialog::ResetRememberedGrowth();
    TCoolOpenDialog first;
    TTextOpenDialog second;  // another member of the family
    QSize natural;
    {
        RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog& d) {
            natural = c.NaturalSize();
            // Plays a user who drags the window 100 wider and 50 higher. The growth is kept
            // although the dialog is then cancelled.
            d.resize(d.size() + QSize(100, 50));
            return int(QDialog::Rejected);
        });
        first.Execute();
    }
    EXPECT_EQ(TCoolOpenDialog::RememberedGrowth(), QSize(100, 50));
    QSize shown, afterShrink, natural2;
    {
        RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog& d) {
            natural2 = c.NaturalSize();
            shown = d.size();
            // Asks for far less than fits. The natural size is the minimum, so the dialog stops
            // there and the remembered growth falls back to zero.
            d.resize(10, 10);
            afterShrink = d.size();
            return int(QDialog::Rejected);
        });
        second.Execute();
    }
    // What is carried over is the growth and not the size: the second dialog adds it to its own
    // natural size, which may differ from that of the first.
    EXPECT_EQ(shown, natural2 + QSize(100, 50));
    EXPECT_EQ(afterShrink, natural2);
    EXPECT_EQ(TCoolOpenDialog::RememberedGrowth(), QSize(0, 0));
}

TEST(DialogSize, DialogWithoutSizingResetsGrowth)
{
    TCoolOpenDialog::ResetRememberedGrowth();
    TCoolOpenDialog sizable;
    RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog& d) {
        // One runner serves both dialogs and enlarges only the one that allows sizing.
        if (c.Options & ofEnableSizing)
            d.resize(d.size() + QSize(30, 20));
        return int(QDialog::Rejected);
    });
    sizable.Execute();
    EXPECT_EQ(TCoolOpenDialog::RememberedGrowth(), QSize(30, 20));
    TCoolOpenDialog fixed;
    // Replaces the whole option set, which drops ofEnableSizing. Running such a dialog is enough
    // to clear the growth left by the first.
    fixed.Options = ofHideReadOnly;
    fixed.Execute();
    EXPECT_EQ(TCoolOpenDialog::RememberedGrowth(), QSize(0, 0));
}

TEST(DialogPlace, CentredHorizontallyAndAThirdFromTheTop)
{
    QWidget w;
    w.resize(300, 150);
    TCoolOpenDialog::PlaceDialog(&w);
    const QRect mon = QGuiApplication::screens().first()->geometry();
    // The frame is measured, borders included, not the client area. On a screen 900 high, a frame
    // of 150 would go to (900 - 150) / 3 = 250 from the top.
    EXPECT_EQ(w.frameGeometry().left(), mon.left() + (mon.width() - w.frameGeometry().width()) / 2);
    EXPECT_EQ(w.frameGeometry().top(), mon.top() + (mon.height() - w.frameGeometry().height()) / 3);
}

// ---------------------------------------------------------------------------
// Picture preview.

struct RectCase {
    const char* name;
    QSize client, pic;
    QRect expected;
};
void PrintTo(const RectCase& c, std::ostream* os)
{
    *os << c.name;
}
class PreviewRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(PreviewRectTest, Rect)
{
    EXPECT_EQ(TCOPDCustomArea::PreviewRect(GetParam().client, GetParam().pic), GetParam().expected);
}

// A rectangle given by two corners includes both. The tall picture is halved to 25 x 100, and half
// its width counts as 12 on either side of the centre 50: 38 to 61. A small picture is centred and
// not enlarged, (100 - 20) / 2 = 40 from the left, and an empty size gives a null rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewRectTest,
    ::testing::Values(
        // 400 x 1 scaled by 0.25: half height rounds to 0, so the top moves up one pixel.
        RectCase{"FlatWidePicture", {100, 100}, {400, 1}, QRect(QPoint(0, 49), QPoint(99, 49))},
        RectCase{"ExactSizeUnscaled", {100, 80}, {100, 80}, QRect(0, 0, 100, 80)},
        RectCase{"SmallCentred", {100, 80}, {20, 10}, QRect(40, 35, 20, 10)},
        RectCase{"TallScaledByHeight", {100, 100}, {50, 200}, QRect(QPoint(38, 0), QPoint(61, 99))},
        RectCase{"NoPicture", {100, 100}, {0, 0}, QRect()}),
    [](const auto& info) { return std::string(info.param.name); });

class PictureAreaTest : public TempFoldersTest {};

TEST_F(PictureAreaTest, LabelNamesPictureAndSize)
{
    const QString png = tempPath(QStringLiteral("pic.png"));
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png));
    TCOPDCustomArea area;
    area.resize(200, 160);
    area.LoadFile(png);
    // The label gives the size of the picture itself, not the size it is drawn at in the area.
    EXPECT_EQ(area.LabelText(), QStringLiteral("pic.png  /  30 × 20"));
    EXPECT_EQ(area.Picture().size(), QSize(30, 20));

    writeAll(tempPath(QStringLiteral("broken.png")), "not a picture");
    // A file that does not decode must clear the area; otherwise the previous picture and label
    // would seem to belong to it.
    area.LoadFile(tempPath(QStringLiteral("broken.png")));
    EXPECT_TRUE(area.LabelText().isEmpty());
    EXPECT_TRUE(area.Picture().isNull());

    // Loads the good picture again, so that the missing file has something to clear.
    area.LoadFile(png);
    area.LoadFile(tempPath(QStringLiteral("missing.png")));
    EXPECT_TRUE(area.LabelText().isEmpty());
    EXPECT_TRUE(area.Picture().isNull());
}

TEST_F(PictureAreaTest, PictureDialogPreviewFollowsTypedName)
{
    const QString png = tempPath(QStringLiteral("p.png"));
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(png));
    TCoolOpenPictureDialog dlg;
    // The name typed below has no folder and is looked up from here.
    dlg.InitialDir = tempPath(QString());
    QString label;
    bool areaGoneAfter = false;
    RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        uievents::keyClicks(edit, QStringLiteral("p.png"));
        // Read inside the runner, because Area is null once Execute has returned. The cast holds
        // as dlg is the dialog being run.
        label = static_cast<TCoolOpenPictureDialog&>(c).Area()->LabelText();
        return AcceptWith(d, png);
    });
    EXPECT_TRUE(dlg.Execute());
    areaGoneAfter = dlg.Area() == nullptr;
    EXPECT_EQ(label, QStringLiteral("p.png  /  8 × 4"));
    EXPECT_EQ(dlg.FileName, png);
    EXPECT_TRUE(areaGoneAfter);
}

// ---------------------------------------------------------------------------
// Text preview.

class TextPreviewTest : public TempFoldersTest {};

TEST_F(TextPreviewTest, PatternsFoldersAndMissingFilesGiveNothing)
{
    writeAll(tempPath(QStringLiteral("a.htm")), "<html>");
    EXPECT_TRUE(TextPreviewOf(tempPath(QStringLiteral("*.htm"))).isEmpty());
    // The pattern would match the a.htm written above, so the empty answer comes from the wildcard
    // and not from a missing file.
    EXPECT_TRUE(TextPreviewOf(tempPath(QStringLiteral("a.ht?"))).isEmpty());
    EXPECT_TRUE(TextPreviewOf(tempPath(QString())).isEmpty());
    EXPECT_TRUE(TextPreviewOf(tempPath(QStringLiteral("none.htm"))).isEmpty());
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("a.htm"))), QStringLiteral("<html>"));
}

TEST_F(TextPreviewTest, ReadsAtMost1024BytesAndDecodesShiftJis)
{
    QByteArray big(3000, 'x');
    writeAll(tempPath(QStringLiteral("big.txt")), big);
    // The text is ASCII, one character to a byte, so the length in characters equals the bytes
    // read: 1024 of 3000.
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("big.txt"))).size(), 1024);
    const SjisString sj = Sjis(u"日本語の表示");
    writeAll(tempPath(QStringLiteral("sj.html")), QByteArray(sj.data(), int(sj.size())));
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("sj.html"))), QStringLiteral("日本語の表示"));
    // The same call with no hint about the encoding must tell UTF-8 from the Shift-JIS above by
    // the bytes alone.
    writeAll(tempPath(QStringLiteral("u8.html")), QStringLiteral("日本語").toUtf8());
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("u8.html"))), QStringLiteral("日本語"));
}

TEST_F(TextPreviewTest, JisAndEucJapaneseShowAsTheDocumentWill)
{
    // 日本語の表示 in ISO-2022-JP and in EUC-JP: the preview reads as the opened
    // document does, not as the raw bytes taken for Shift-JIS.
    writeAll(tempPath(QStringLiteral("jis.html")), "<p>\x1b$BF|K\\8l$NI=<(\x1b(B</p>\r\n");
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("jis.html"))), QStringLiteral("<p>日本語の表示</p>\r\n"));
    writeAll(tempPath(QStringLiteral("euc.html")), "<p>\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xc9\xbd\xbc\xa8</p>\n");
    // The file ends its line with a bare LF and the preview shows CR LF: line ends are converted
    // along with the characters.
    EXPECT_EQ(TextPreviewOf(tempPath(QStringLiteral("euc.html"))), QStringLiteral("<p>日本語の表示</p>\r\n"));
    // The options of the open road hold here too: without conversion the bytes stay as they are.
    const bool keep = LumoOption.LoadToConv;
    LumoOption.LoadToConv = false;
    EXPECT_NE(TextPreviewOf(tempPath(QStringLiteral("euc.html"))), QStringLiteral("<p>日本語の表示</p>\r\n"));
    // The option is global. The checks above do not end the test when they fail, so this line is
    // still reached.
    LumoOption.LoadToConv = keep;
}

TEST_F(TextPreviewTest, UnreadableFileIsReported)
{
    // Permissions do not stop root, so the file below would be readable and the test would fail
    // for no fault in the code.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString p = tempPath(QStringLiteral("locked.txt"));
    writeAll(p, "secret");
    QFile::setPermissions(p, QFileDevice::Permissions());
    QString error;
    EXPECT_TRUE(TextPreviewOf(p, &error).isEmpty());
    // The empty text alone would look like a missing file; the message is what sets an unreadable
    // one apart.
    EXPECT_FALSE(error.isEmpty());
}

TEST(FormFiles, ExtensionComparedLowerCased)
{
    EXPECT_TRUE(IsFormFileName(QStringLiteral("/x/FORM.DFM")));
    EXPECT_TRUE(IsFormFileName(QStringLiteral("a.~df")));
    EXPECT_TRUE(IsFormFileName(QStringLiteral("a.~DFM")));
    // The whole extension has to agree; beginning with dfm is not enough.
    EXPECT_FALSE(IsFormFileName(QStringLiteral("a.dfmx")));
}

TEST_F(TextPreviewTest, NameGivenBeforehandIsPreviewedFromTheStart)
{
    // Save as on a document with a file: the dialog opens on its name, and the
    // pane shows that file before the user touches anything.
    writeAll(tempPath(QStringLiteral("page.html")), "<p>saved</p>");
    TTextSaveDialog dlg;
    dlg.SetPreview(true);
    // Set before Execute, as the preview has to follow from the name alone with no key typed.
    dlg.FileName = tempPath(QStringLiteral("page.html"));
    QString shown;
    RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog&) {
        shown = static_cast<TTextOpenDialog&>(c).PreviewPane()->toPlainText();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(shown, QStringLiteral("<p>saved</p>"));
}

TEST_F(TextPreviewTest, CheckBoxDrivesPaneInTheDialog)
{
    writeAll(tempPath(QStringLiteral("doc.html")), "<p>hello</p>");
    TTextOpenDialog dlg;
    dlg.SetPreview(true);
    dlg.InitialDir = tempPath(QString());
    QString caption, shown, afterUncheck, forPattern;
    bool checkedAtStart = false;
    RunnerScope scope([&](TCoolOpenDialog& c, QFileDialog& d) {
        auto& t = static_cast<TTextOpenDialog&>(c);
        caption = t.PreviewCheck()->text();
        checkedAtStart = t.PreviewCheck()->isChecked();
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        uievents::keyClicks(edit, QStringLiteral("doc.html"));
        shown = t.PreviewPane()->toPlainText();
        uievents::mouseClick(t.PreviewCheck());
        afterUncheck = t.PreviewPane()->toPlainText();
        // Switched on again, so that the empty pane for *.html below is due to the pattern and not
        // to the cleared box. It also leaves the setting on for the check after Execute.
        uievents::mouseClick(t.PreviewCheck());
        // Without this the pattern would be typed on behind doc.html.
        edit->clear();
        uievents::keyClicks(edit, QStringLiteral("*.html"));
        forPattern = t.PreviewPane()->toPlainText();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(caption, QStringLiteral("内容をプレビューする(&P)"));
    EXPECT_TRUE(checkedAtStart);
    EXPECT_EQ(shown, QStringLiteral("<p>hello</p>"));
    EXPECT_TRUE(afterUncheck.isEmpty());
    EXPECT_TRUE(forPattern.isEmpty());
    // The check box is gone by now, so the setting has to live in the dialog object itself.
    EXPECT_TRUE(dlg.Preview());
    EXPECT_EQ(dlg.PreviewCheck(), nullptr);  // freed on close
}

TEST_F(TextPreviewTest, CreatePromptAcceptsMissingNameAfterYes)
{
    TTextOpenDialog dlg;
    dlg.Options = ofHideReadOnly | ofAllowMultiSelect | ofPathMustExist | ofEnableSizing | ofCreatePrompt;
    dlg.InitialDir = tempPath(QString());
    const QString missing = tempPath(QStringLiteral("new.html"));
    QString question;
    // Answers the question with Yes in place of a user and keeps its text for the check below.
    ui::ScopedMessageResponder answer([&](const ui::MessageRequest& r) {
        question = r.content;
        return QMessageBox::Yes;
    });
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog& d) { return AcceptWith(d, missing); });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_TRUE(question.contains(QStringLiteral("このファイルは存在しません。")));
    // The name is handed back though nothing has created the file; that is left to the caller.
    EXPECT_EQ(dlg.Files, QStringList{missing});
}

// ---------------------------------------------------------------------------
// The shared picker.

class PickerTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        // Runs first, since tempPath is needed from the next line on.
        TempFoldersTest::SetUp();
        QDir().mkpath(tempPath(QStringLiteral("web/img")));
        // The upper-case name lets a test see whether the link was turned to lower case.
        writeAll(tempPath(QStringLiteral("web/img/A.GIF")), "GIF89a");
        host.OpenDialogPublic = &open;
        host.OpenPictureDialogPublic = &picture;
        // The callbacks read the members when they are called, so a test may change docPath or
        // pictureOption after SetUp and the picker follows.
        host.ActiveDocumentPath = [this] { return docPath; };
        host.PictureDialog = [this] { return pictureOption; };
        SetFilePickerHost(host);
    }
    // The host points into this fixture, both at its dialogs and through the captured this, and
    // must not outlive it.
    void TearDown() override { SetFilePickerHost({}); }

    TCoolOpenDialog open;
    TCoolOpenPictureDialog picture;
    TFilePickerHost host;
    QString docPath = QStringLiteral("(無題)");
    bool pictureOption = true;
};

TEST_F(PickerTest, AnswersFullPathAndRelativeLink)
{
    docPath = tempPath(QStringLiteral("web/index.html"));
    const QString file = tempPath(QStringLiteral("web/img/A.GIF"));
    QString startDir;
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog& d) {
        startDir = d.directory().absolutePath();
        return AcceptWith(d, file);
    });
    TGetFilePath req;
    InitGetFilePath(req);
    req.Kind = 0;
    ExecuteGetFilePath(req);
    EXPECT_TRUE(req.Executed);
    EXPECT_EQ(req.FileName, file);
    // Relative to the document's folder and in lower case, while FileName keeps A.GIF as it is on
    // disk. The request uses the settings that InitGetFilePath gives it.
    EXPECT_EQ(req.LinkPath, QStringLiteral("img/a.gif"));
    EXPECT_EQ(req.Dialog, &open);
    EXPECT_EQ(startDir, tempPath(QStringLiteral("web")));
}

TEST_F(PickerTest, ImageKindUsesPictureDialogOnlyWithTheOption)
{
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog&) { return int(QDialog::Rejected); });
    TGetFilePath req;
    InitGetFilePath(req);
    req.Kind = 2;
    ExecuteGetFilePath(req);
    EXPECT_EQ(req.Dialog, &picture);
    EXPECT_EQ(picture.Filter, FilePickerFilter(2));
    pictureOption = false;
    // The request is filled anew, since the first run left its own answers in it.
    InitGetFilePath(req);
    req.Kind = 2;
    ExecuteGetFilePath(req);
    EXPECT_EQ(req.Dialog, &open);
    EXPECT_EQ(open.Filter, FilePickerFilter(2));
    EXPECT_FALSE(req.Executed);
}

TEST_F(PickerTest, UntitledDocumentOpensInPreviousFolder)
{
    // The first run only leaves a folder behind. It is cancelled, and web/img is remembered all
    // the same.
    docPath = tempPath(QStringLiteral("web/img/x.html"));
    QString dir;
    RunnerScope scope([&](TCoolOpenDialog&, QFileDialog& d) {
        dir = d.directory().absolutePath();
        return int(QDialog::Rejected);
    });
    TGetFilePath req;
    InitGetFilePath(req);
    ExecuteGetFilePath(req);
    EXPECT_EQ(dir, tempPath(QStringLiteral("web/img")));
    // A name without a folder gives no place to start from, so the dialog opens where the last one
    // did.
    docPath = QStringLiteral("(無題)");
    InitGetFilePath(req);
    ExecuteGetFilePath(req);
    EXPECT_EQ(dir, tempPath(QStringLiteral("web/img")));
}

struct LinkCase {
    const char* name;
    const char* file;
    const char* doc;
    bool relative, lower;
    const char* expected;
};
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}
class LinkPathTest : public ::testing::TestWithParam<LinkCase> {};
TEST_P(LinkPathTest, Link)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(RelativeLinkPath(QString::fromUtf8(c.file), QString::fromUtf8(c.doc), c.relative, c.lower).toStdString(),
              std::string(c.expected));
}
// From /web/sub two steps up lead to the root, hence ../../img/a.gif. An untitled document has no
// folder to count from and gives the bare name, and so does switching relative links off: the full
// path is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkPathTest,
    ::testing::Values(LinkCase{"SubFolder", "/web/img/A.GIF", "/web/index.html", true, true, "img/a.gif"},
                      LinkCase{"UpAndAcross", "/img/a.gif", "/web/sub/index.html", true, false, "../../img/a.gif"},
                      LinkCase{"SameFolderKeepsCase", "/web/B.png", "/web/i.html", true, false, "B.png"},
                      LinkCase{"Untitled", "/web/img/a.gif", "(無題)", true, true, "a.gif"},
                      LinkCase{"RelativeOff", "/web/img/a.gif", "/web/i.html", false, false, "a.gif"}),
    [](const auto& info) { return std::string(info.param.name); });
