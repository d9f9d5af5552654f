// The link and image dialogs: their tag text, the quick buttons, anchors from
// the document and from files, picture sizes read from real files, and
// re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "foundation/controls/dialedit.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>

namespace {

// Fixture for the link and image dialogs. Each test starts from default options with the dialogs
// registered, and ends with the document back in HTML mode.
class LinkDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        // LumoOption is shared by the whole test program, and the dialogs' texts depend on it.
        // Resetting it keeps a value set by another test out of the tags expected here.
        LumoOption = TLumoOption::Defaults();
        // The tests ask for their dialogs by class name, such as "TFormTagIMG", so the
        // registration has to come before the first request.
        RegisterLinkTagDialogs();
    }
    void TearDown() override
    {
        // Rows of the tables below switch the document to XHTML. This uses the fixture's editor,
        // so it runs before the base class tears down.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }

    // A picture of a size in a format, written by Qt (GIF by hand: Qt reads
    // GIF but does not write it).
    QString picture(const QString& name, int w, int h)
    {
        const QString path = homeDir() + u'/' + name;
        if (name.endsWith(QStringLiteral(".gif"))) {
            QByteArray gif("GIF89a", 6);
            // GIF stores its sizes as 16-bit numbers with the low byte first: a width of 300
            // (0x012C) becomes 2C 01 and a height of 2 becomes 02 00. The bytes that follow do not
            // depend on the size asked for.
            gif += char(w & 0xFF);
            gif += char(w >> 8);
            gif += char(h & 0xFF);
            gif += char(h >> 8);
            gif += QByteArray::fromHex("800000000000ffffff2c0000000001000100000202440100") ;
            gif += ';';
            writeAll(path, gif);
        } else {
            QImage image(w, h, QImage::Format_RGB32);
            // A QImage made from a size alone starts with undefined pixels, so it is filled before
            // it is saved.
            image.fill(Qt::red);
            // Qt picks the format from the file ending. EXPECT is used since ASSERT would return
            // without a value, which a method returning QString cannot do.
            EXPECT_TRUE(image.save(path));
        }
        return path;
    }
};

// The image rows expect this as their closing text, because an image tag has no end tag.
const char* const kNothing = "<!--**nothing**-->";

using LinkCase = TagTextCase;

// Adds the table parameter to the fixture, so that the link rows and the image rows run through
// one test body.
class LinkDialogTable : public LinkDialogTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkDialogTable, WritesTheTagOfItsOptions)
{
    expectNewTag(GetParam());
}

using A = TFormTagAHref;
using I = TFormTagIMG;

// A row holds the test name, the dialog class, XHTML mode, upper case, an optional step that sets
// the controls, and the expected opening and closing texts.
INSTANTIATE_TEST_SUITE_P(Link, LinkDialogTable,
    ::testing::Values(
        LinkCase { "a_default", "TFormTagAHref", false, false, {}, "<a href=\"\">", "</a>" },
        LinkCase { "a_anchor_target_common_upper", "TFormTagAHref", false, true, with<A>([](A& d) {
                       d.EditHREF->SetText(QStringLiteral("page.html"));
                       // Page and anchor are separate fields but share one attribute: page.html
                       // and 第2章 are written as HREF="page.html#第2章".
                       d.CheckAnker->setChecked(true);
                       d.ComboAnker->setEditText(QStringLiteral("第2章"));
                       d.CheckTarget->setChecked(true);
                       // No target is typed in; the quick button has to fill in _blank.
                       d.QuickTargetClick(d.QuickButtonBlank);
                       d.CheckTitle->setChecked(true);
                       // An entity that is already in the text must stay as it is and not turn
                       // into &amp;copy;.
                       d.EditTitle->setText(QStringLiteral("&copy; 2020"));
                       d.CheckAccessKey->setChecked(true);
                       // The key typed as "a" is expected as "A", while page, anchor, target and
                       // title keep their case.
                       d.ComboAccessKey->setEditText(QStringLiteral("a"));
                       d.CheckTabindex->setChecked(true);
                       d.EditTabindex->SetValue(3);
                   }),
            "<A HREF=\"page.html#第2章\" TARGET=\"_blank\" TITLE=\"&copy; 2020\" ACCESSKEY=\"A\" TABINDEX=\"3\">", "</A>" },
        LinkCase { "a_mail_xhtml", "TFormTagAHref", true, true, with<A>([](A& d) {
                       // The click has to supply the whole mail address. The row also asks for
                       // upper case, yet expects a lower-case tag, so XHTML mode wins over that
                       // option.
                       d.QuickButtonClick(d.QuickButtonMail);
                       EXPECT_TRUE(d.QuickButtonMail->isChecked());
                   }),
            "<a href=\"mailto:webmaster@example.jp\">", "</a>" }),
    [](const auto& info) { return std::string(info.param.name); });

// With no step at all, src and alt are both written although empty. The second row shows that alt
// disappears once its box is cleared.
INSTANTIATE_TEST_SUITE_P(Image, LinkDialogTable,
    ::testing::Values(
        LinkCase { "img_default", "TFormTagIMG", false, false, {}, "<img src=\"\" alt=\"\">", kNothing },
        LinkCase { "img_xhtml_src_empty", "TFormTagIMG", true, false, with<I>([](I& d) { d.CheckALT->setChecked(false); }),
            "<img src=\"\" />", kNothing },
        LinkCase { "img_everything_upper", "TFormTagIMG", false, true, with<I>([](I& d) {
                       // Upper case applies to the names of tags and attributes, not to file
                       // names: low.gif below stays in lower case.
                       d.EditSRC->SetText(QStringLiteral("img/A.GIF"));
                       d.CheckLOWSRC->setChecked(true);
                       d.EditLOWSRC->SetText(QStringLiteral("low.gif"));
                       d.ComboALT->setEditText(QStringLiteral("ロゴ"));
                       // Most of these boxes get no value of their own, so the expected 100 for
                       // the width and 3 for border and spacing are the dialog's initial values.
                       for (QCheckBox* b : { d.CheckWidth, d.CheckHeight, d.CheckBorder, d.CheckHSpace, d.CheckVSpace,
                                d.CheckAlign })
                           b->setChecked(true);
                       // Index 1 of the unit list stands for percent, so 50 is written as "50%".
                       // The width keeps its first unit and gets a bare number.
                       d.ComboHeight->setCurrentIndex(1);
                       d.EditHeight->SetValue(50);
                       d.ComboAlign->setCurrentIndex(3);
                   }),
            "<IMG SRC=\"img/A.GIF\" LOWSRC=\"low.gif\" ALT=\"ロゴ\" WIDTH=\"100\" HEIGHT=\"50%\" BORDER=\"3\" HSPACE=\"3\" "
            "VSPACE=\"3\" ALIGN=\"ABSMIDDLE\">",
            kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkDialogTest, QuickButtonsFollowTheTarget)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagAHref", nullptr);
    auto& d = dynamic_cast<TFormTagAHref&>(*dialog);
    // The dialog is not opened on screen in this test, so its show handler is called by hand.
    d.FormShow();
    const struct {
        const char* text;
        // A pointer to member lets a row name a button without needing a dialog object.
        QToolButton* A::*pressed;
    } cases[] = {
        { "", &A::QuickButtonHere },
        { "http://a.jp/", &A::QuickButtonHTTP },
        { "https://a.jp/", &A::QuickButtonOther },
        { "ftp://f.jp/", &A::QuickButtonFTP },
        { "mailto:x@y.jp", &A::QuickButtonMail },
        { "b.html", &A::QuickButtonOther },
    };
    for (const auto& c : cases) {
        d.EditHREF->SetText(QString::fromUtf8(c.text));
        d.EnableRefresh();
        for (QToolButton* A::*b : { &A::QuickButtonHere, &A::QuickButtonOther, &A::QuickButtonHTTP, &A::QuickButtonMail,
                 &A::QuickButtonFTP })
            EXPECT_EQ((d.*b)->isChecked(), b == c.pressed) << c.text;
    }
    // The anchors of the document: with "同一文書" the button reads the active document.
    setText("<a name=\"top\">x</a><A NAME=\"章1\"></a>", 0, 0);
    // The last row left b.html in the field; emptying it makes the link point into the same
    // document again.
    d.EditHREF->SetText(QString());
    d.EnableRefresh();
    // The handler below is called directly and would run even if its button were disabled, so the
    // enabled state is checked on its own.
    ASSERT_TRUE(d.SpeedButtonGetAncher->isEnabled());
    d.SpeedButtonGetAncherClick();
    // Both anchors must be found, whether the tag is in lower or upper case.
    ASSERT_EQ(d.ComboAnker->count(), 2);
    EXPECT_EQ(d.ComboAnker->itemText(1), QStringLiteral("章1"));
    EXPECT_TRUE(d.CheckAnker->isChecked());
    // Another page: from the linked file; a file that cannot be read gives none.
    const QString page = homeDir() + QStringLiteral("/other.html");
    writeAll(page, QByteArray("<a name=\"one\"></a>"));
    // The path on disk and the link text are given separately. The new list replaces the old one,
    // so the count falls from 2 to 1.
    d.SetLinkedFile(page, QStringLiteral("other.html"));
    d.SpeedButtonGetAncherClick();
    ASSERT_EQ(d.ComboAnker->count(), 1);
    EXPECT_EQ(d.ComboAnker->itemText(0), QStringLiteral("one"));
    d.SetLinkedFile(homeDir() + QStringLiteral("/missing.html"), QStringLiteral("missing.html"));
    d.SpeedButtonGetAncherClick();
    EXPECT_EQ(d.ComboAnker->count(), 0);
}

struct SizeCase {
    const char* file;
    int w, h;
};

TEST_F(LinkDialogTest, PictureSizesComeFromTheFilesOfEachFormat)
{
    for (const SizeCase& c : { SizeCase { "a.png", 640, 480 }, SizeCase { "b.jpg", 33, 17 }, SizeCase { "c.bmp", 5, 9 },
             SizeCase { "d.gif", 300, 2 } }) {
        // Declared inside the loop, so that a size read for one format cannot pass for the next.
        QSize size;
        ASSERT_TRUE(ReadPictureSize(picture(QString::fromLatin1(c.file), c.w, c.h), &size)) << c.file;
        EXPECT_EQ(size, QSize(c.w, c.h)) << c.file;
    }
    // Not a picture, a folder and a FIFO: none, and nothing blocks.
    const QString text = homeDir() + QStringLiteral("/t.png");
    // The ending says PNG but the contents do not, so the reader must not go by the name.
    writeAll(text, QByteArray("not a picture"));
    const QString fifo = homeDir() + QStringLiteral("/pipe.png");
    // Opening a FIFO for reading normally waits for a writer, and there is none here. A reader
    // that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QSize size;
    EXPECT_FALSE(ReadPictureSize(text, &size));
    EXPECT_FALSE(ReadPictureSize(homeDir(), &size));
    EXPECT_FALSE(ReadPictureSize(fifo, &size));
}

TEST_F(LinkDialogTest, LoadImageFillsSizeAndAltSuggestionsForSrcOnly)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagIMG", nullptr);
    auto& d = dynamic_cast<TFormTagIMG&>(*dialog);
    d.FormShow();
    const QString path = picture(QStringLiteral("a.png"), 640, 480);
    // The size of the file depends on the PNG encoder, so it is measured instead of being written
    // into the expected texts.
    const qint64 bytes = QFileInfo(path).size();
    TGetFilePath request;
    request.FileName = path;
    request.LinkPath = QStringLiteral("a.png");
    // The field passed in decides what is updated: for EditSRC that is the info label, the size
    // fields, the ALT suggestions and SrcFile.
    d.LoadImage(d.EditSRC, request);
    EXPECT_EQ(d.LabelSRCInfo->text(), QStringLiteral("情報 : 640 × 480 (%1 バイト)").arg(bytes));
    EXPECT_TRUE(d.CheckWidth->isChecked());
    EXPECT_EQ(d.EditWidth->IntValue(), 640);
    EXPECT_EQ(d.EditHeight->IntValue(), 480);
    ASSERT_EQ(d.ComboALT->count(), 4);
    EXPECT_EQ(d.ComboALT->itemText(1), QStringLiteral("a.png (%1 バイト)").arg(bytes));
    // Whole kilobytes, rounded down: 2047 bytes would show as 1 KB.
    EXPECT_EQ(d.ComboALT->itemText(3), QStringLiteral("a.png (%1 KB)").arg(bytes / 1024));
    EXPECT_EQ(d.SrcFile, path);

    TGetFilePath low;
    low.FileName = picture(QStringLiteral("low.png"), 10, 10);
    low.LinkPath = QStringLiteral("low.png");
    // The low-resolution picture is 10 × 10, but the size stays 640 and the suggestions stay four;
    // LowSrcFile is what changes.
    d.LoadImage(d.EditLOWSRC, low);
    EXPECT_EQ(d.EditWidth->IntValue(), 640);
    EXPECT_EQ(d.ComboALT->count(), 4);
    EXPECT_EQ(d.LowSrcFile, low.FileName);

    TGetFilePath bad;
    bad.FileName = homeDir();
    bad.LinkPath = QStringLiteral("x");
    // A folder cannot be read as a picture. The link text is still taken over and the label
    // reports an unknown format, while the width keeps its last good value.
    d.LoadImage(d.EditSRC, bad);
    EXPECT_EQ(d.LabelSRCInfo->text(), QStringLiteral("情報 : (不明な形式)"));
    EXPECT_EQ(d.EditSRC->Text(), QStringLiteral("x"));
    EXPECT_EQ(d.EditWidth->IntValue(), 640);
}

using ReEditCase = TagReEditCase;

class LinkReEditTable : public LinkDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

TEST_P(LinkReEditTable, OpensItsDialogAndReplacesTheTag)
{
    expectReEdit(GetParam());
}

// A row holds the test name, the tag in the document, XHTML mode, a step run on the open dialog,
// and the tag expected afterwards. Attributes without a control of their own, like data-x, must
// survive.
INSTANTIATE_TEST_SUITE_P(Links, LinkReEditTable,
    ::testing::Values(
        ReEditCase { "a_href_with_anchor", "<a href=\"page.html#top\" onclick=\"go()\" data-x=\"1\">", false,
            with<A>([](A& d) {
                // The href is split at the "#" for editing and joined again when the tag is
                // written.
                EXPECT_EQ(d.EditHREF->Text(), QStringLiteral("page.html"));
                EXPECT_TRUE(d.CheckAnker->isChecked());
                EXPECT_EQ(d.ComboAnker->currentText(), QStringLiteral("top"));
            }),
            "<a href=\"page.html#top\" data-x=\"1\" onClick=\"go()\">" },
        ReEditCase { "a_title_once_after_cancelled_common", "<A HREF=x.html TITLE=\"題 &amp; 副題\" TABINDEX=05>", false,
            with<A>([](A& d) {
                EXPECT_TRUE(d.CheckTitle->isChecked());
                EXPECT_TRUE(d.CheckTabindex->isChecked());
                // An editor that returns false stands for a cancelled common-attributes dialog.
                // The title must then stay checked and be written once; the tabindex keeps its
                // spelling "05".
                SetCommonParamEditor([](TCommonParam&) { return false; });
                d.ButtonCommonClick();
                EXPECT_TRUE(d.CheckTitle->isChecked());
            }),
            "<a href=\"x.html\" title=\"題 &amp; 副題\" tabindex=\"05\">" },
        ReEditCase { "img_center_shows_middle_and_stays", "<IMG SRC=\"a.gif\" ALIGN=center width=\"50%\" class=k>", false,
            with<I>([](I& d) {
                // A new image tag starts with alt, but re-editing must not add an attribute the
                // tag did not have.
                EXPECT_FALSE(d.CheckALT->isChecked());
                EXPECT_TRUE(d.CheckAlign->isChecked());
                // The value center is shown as entry 1 of the list, yet the tag is written back
                // with align="center" since the choice was not changed.
                EXPECT_EQ(d.ComboAlign->currentIndex(), 1);
                // The text "50%" is taken apart into the number 50 and the percent unit.
                EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                EXPECT_EQ(d.EditWidth->IntValue(), 50);
                EXPECT_EQ(d.LabelSRCInfo->text(), QStringLiteral("情報 : (なし)"));
            }),
            "<img src=\"a.gif\" width=\"50%\" align=\"center\" class=\"k\">" },
        ReEditCase { "img_xhtml_alt_japanese", "<img src=\"写真.jpg\" alt=\"写真\" />", true,
            with<I>([](I& d) { d.ComboAlign->setCurrentIndex(6); d.CheckAlign->setChecked(true); }),
            "<img src=\"写真.jpg\" alt=\"写真\" align=\"left\" />" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
