/*
 * Builds the IMG tag dialog and the picture services behind it: reading a picture's size,
 * composing its information text and ALT suggestions, and opening a viewer. A picked file, a
 * dropped file and a path handed to ExecuteImageDialogFor all meet in LoadImage, which sets the
 * link, probes the file and fills the controls bound to the tag's attributes. Size reading and
 * viewing go through two process-wide hooks: without a reader the picture class loads the file,
 * without a viewer ShowPicture returns false.
 */
#include "foundation/controls/dialedit.h"
#include "foundation/controls/filedialogs/getfilepath.h"
#include "foundation/mainform.h"
#include "foundation/picture.h"
#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/filepickerfield.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {

// A function-local static is constructed on first use, so the hook can be set from other start-up
// code whatever the initialisation order. It stays empty until SetPictureSizeReader fills it.
std::function<bool(const QString&, QSize*)>& sizeReader()
{
    static std::function<bool(const QString&, QSize*)> reader;
    return reader;
}

std::function<void(const QString&, QWidget*)>& viewer()
{
    static std::function<void(const QString&, QWidget*)> v;
    return v;
}

const QString kInfo = QStringLiteral("情報 : ");

// Fills two members with one call: the check box goes out through the reference, the dial is the
// return value.
TDialEdit* dialRow(QGridLayout* grid, QCheckBox*& check, const char* checkName, const QString& caption,
                   const char* editName)
{
    check = NewCheck(checkName, caption);
    TDialEdit* dial = NewDial(editName, 0, 9999, 3);
    AddGridRow(grid, check, { dial, new QLabel(QStringLiteral("ピクセル")) });
    return dial;
}

} // namespace

bool ReadPictureSize(const QString& path, QSize* size)
{
    // Only a regular file is probed: a FIFO or a device would block or never end.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // An installed reader replaces the picture class completely: when it returns false, nothing
    // below is tried. The regular-file test above holds for it too.
    if (sizeReader())
        return sizeReader()(path, size);
    // Through the picture class, so that the plug-in formats count as well.
    const TPicture picture = LoadPictureFromFile(path);
    // The size is left untouched here, so callers must test the result before they use it.
    if (!picture.Loaded())
        return false;
    *size = picture.image.size();
    return true;
}

// An empty function brings back the reading through the picture class.
void SetPictureSizeReader(std::function<bool(const QString&, QSize*)> reader)
{
    sizeReader() = std::move(reader);
}

// Set this before a picture is loaded: LoadImage tests for a viewer at that moment to enable the
// button.
void SetPictureViewer(std::function<void(const QString&, QWidget*)> v)
{
    viewer() = std::move(v);
}

// A picture of 640 by 480 in 12345 bytes gives "640 × 480 (12345 バイト)".
QString PictureInfoText(const QSize& size, qint64 bytes)
{
    return QStringLiteral("%1 × %2 (%3 バイト)").arg(size.width()).arg(size.height()).arg(bytes);
}

// For a.png with 2500 bytes: "a.png", "a.png (2500 バイト)", "a.png (2500 Bytes)" and "a.png (2 KB)".
// The division drops the remainder, so a file below 1024 bytes reads 0 KB.
QStringList PictureAltItems(const QString& name, qint64 bytes)
{
    return { name, QStringLiteral("%1 (%2 バイト)").arg(name).arg(bytes), QStringLiteral("%1 (%2 Bytes)").arg(name).arg(bytes),
        QStringLiteral("%1 (%2 KB)").arg(name).arg(bytes / 1024) };
}

bool HasPictureViewer()
{
    return bool(viewer());
}

// The result tells that a viewer was called, not that it could show the picture.
bool ShowPicture(const QString& path, QWidget* owner)
{
    if (!viewer())
        return false;
    viewer()(path, owner);
    return true;
}

TFormTagIMG::TFormTagIMG(QWidget* owner)
    : TFormModelTagDialog("IMG", false, owner)
{
    setWindowTitle(QStringLiteral("画像の設定"));
    ReferenceCode = 20;
    setAcceptDrops(true);
    QGridLayout* grid = AddGrid();

    // Only creates the three widgets and stores them through the references. Placing them is left
    // to the caller, because SRC stands beside a plain label and LOWSRC beside a check box.
    const auto pictureRow = [&](TFilePickerField*& edit, QLabel*& info, QPushButton*& view, const char* editName,
                                const char* infoName, const char* viewName, const QString& viewCaption) {
        edit = new TFilePickerField(2);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMinimumWidth(280);
        info = new QLabel(kInfo + QStringLiteral("(なし)"));
        info->setObjectName(QString::fromLatin1(infoName));
        view = new QPushButton(viewCaption);
        view->setObjectName(QString::fromLatin1(viewName));
        // Stays disabled until LoadImage has read a picture and a viewer is set.
        view->setEnabled(false);
    };
    pictureRow(EditSRC, LabelSRCInfo, ButtonViewerSRC, "EditSRC", "LabelSRCInfo", "ButtonViewerSRC",
               QStringLiteral("ビューア(&V)"));
    auto* srcLabel = new QLabel(QStringLiteral("画像(&S)"));
    srcLabel->setBuddy(EditSRC->Edit);
    AddGridRow(grid, srcLabel, { EditSRC });
    AddGridRow(grid, new QLabel, { LabelSRCInfo, ButtonViewerSRC });
    CheckLOWSRC = NewCheck("CheckLOWSRC", QStringLiteral("先読み画像(&L)"));
    pictureRow(EditLOWSRC, LabelLOWSRCInfo, ButtonViewerLOWSRC, "EditLOWSRC", "LabelLOWSRCInfo", "ButtonViewerLOWSRC",
               QStringLiteral("ビューア(&X)"));
    AddGridRow(grid, CheckLOWSRC, { EditLOWSRC });
    AddGridRow(grid, new QLabel, { LabelLOWSRCInfo, ButtonViewerLOWSRC });
    // ALT starts ticked for a new tag; PrepareReEdit clears it for an existing one.
    CheckALT = NewCheck("CheckALT", QStringLiteral("代替テキスト(&A)"), true);
    ComboALT = NewEditCombo("ComboALT");
    ComboALT->setMinimumWidth(280);
    AddGridRow(grid, CheckALT, { ComboALT });

    const auto sizeRow = [&](QCheckBox*& check, TDialEdit*& dial, QComboBox*& unit, const char* checkName,
                             const QString& caption, const char* dialName, const char* unitName) {
        check = NewCheck(checkName, caption);
        dial = NewDial(dialName, 1, 99999, 100);
        unit = NewList(unitName, { QStringLiteral("ピクセル"), QStringLiteral("パーセント") });
        AddGridRow(grid, check, { dial, unit });
    };
    sizeRow(CheckWidth, EditWidth, ComboWidth, "CheckWidth", QStringLiteral("横幅(&W)"), "EditWidth", "ComboWidth");
    sizeRow(CheckHeight, EditHeight, ComboHeight, "CheckHeight", QStringLiteral("縦幅(&E)"), "EditHeight",
            "ComboHeight");
    EditBorder = dialRow(grid, CheckBorder, "CheckBorder", QStringLiteral("枠の太さ(&B)"), "EditBorder");
    EditHSpace = dialRow(grid, CheckHSpace, "CheckHSpace", QStringLiteral("左右の余白(&P)"), "EditHSpace");
    EditVSpace = dialRow(grid, CheckVSpace, "CheckVSpace", QStringLiteral("上下の余白(&C)"), "EditVSpace");
    CheckAlign = NewCheck("CheckAlign", QStringLiteral("配置(&L)"));
    ComboAlign = NewList("ComboAlign",
                         { QStringLiteral("上端に合わせる - [TOP]"), QStringLiteral("中央に合わせる - [MIDDLE]"),
                           QStringLiteral("下端に合わせる - [BOTTOM]"),
                           QStringLiteral("テキストの中央に合わせる - [ABSMIDDLE]"),
                           QStringLiteral("テキストの下端に合わせる - [ABSBOTTOM]"),
                           QStringLiteral("ベースラインに合わせる - [BASELINE]"), QStringLiteral("左端に寄せる - [LEFT]"),
                           QStringLiteral("右端に寄せる - [RIGHT]") },
                         2);
    AddGridRow(grid, CheckAlign, { ComboAlign });

    // SRC has no check box to switch it off, hence the null; LOWSRC is optional.
    BindFilePicker("SRC", nullptr, EditSRC);
    BindFilePicker("LOWSRC", CheckLOWSRC, EditLOWSRC);
    BindCombo("ALT", CheckALT, ComboALT);
    // The suffixes stand in the order of the unit list built by sizeRow: entry 0 is pixels with no
    // suffix, entry 1 is percent. Changing one list means changing the other.
    BindNumberUnit("WIDTH", CheckWidth, EditWidth, ComboWidth, { "", "%" });
    BindNumberUnit("HEIGHT", CheckHeight, EditHeight, ComboHeight, { "", "%" });
    BindDial("BORDER", CheckBorder, EditBorder);
    BindDial("HSPACE", CheckHSpace, EditHSpace);
    BindDial("VSPACE", CheckVSpace, EditVSpace);
    // The keywords run parallel to the captions of ComboAlign, so both lists must keep the same
    // order and length.
    TBinding& align = BindKeywordCombo("ALIGN", CheckAlign, ComboAlign,
                                       { "TOP", "MIDDLE", "BOTTOM", "ABSMIDDLE", "ABSBOTTOM", "BASELINE", "LEFT",
                                         "RIGHT" });
    // The older names show as the place they stand for; written back unchanged.
    align.write = [write = align.write](const SjisString& v) {
        // The capture copied the earlier write function before the assignment replaced it, so
        // these calls reach that one and not this wrapper. A tag with CENTER selects the MIDDLE
        // entry.
        if (MatchKeyword(v, { "TEXTTOP" }) == 0)
            write(SjisString("TOP"));
        else if (MatchKeyword(v, { "CENTER" }) == 0)
            write(SjisString("MIDDLE"));
        else
            write(v);
    };

    connect(EditSRC, &TFilePickerField::Picked, this, [this](const QString& file) {
        TGetFilePath picked;
        picked.FileName = file;
        // The field's present text serves as the link, so LoadImage puts the same text back and
        // only the file path is new.
        picked.LinkPath = EditSRC->Text();
        LoadImage(EditSRC, picked);
    });
    connect(EditLOWSRC, &TFilePickerField::Picked, this, [this](const QString& file) {
        TGetFilePath picked;
        picked.FileName = file;
        picked.LinkPath = EditLOWSRC->Text();
        // Picking a file ticks the optional attribute.
        CheckLOWSRC->setChecked(true);
        LoadImage(EditLOWSRC, picked);
    });
    connect(ButtonViewerSRC, &QPushButton::clicked, this, [this] {
        if (!SrcFile.isEmpty())
            ShowPicture(SrcFile, this);
    });
    connect(ButtonViewerLOWSRC, &QPushButton::clicked, this, [this] {
        if (!LowSrcFile.isEmpty())
            ShowPicture(LowSrcFile, this);
    });
}

void TFormTagIMG::LoadImage(TFilePickerField* edit, const TGetFilePath& request)
{
    // The link is set before the file is probed, so a file that cannot be read as a picture still
    // gets its link.
    edit->SetText(request.LinkPath);
    const bool low = edit == EditLOWSRC;
    QLabel* label = low ? LabelLOWSRCInfo : LabelSRCInfo;
    QSize size;
    // On failure only the link and the label change; ALT and the size controls keep what they had.
    if (!ReadPictureSize(request.FileName, &size)) {
        label->setText(kInfo + QStringLiteral("(不明な形式)"));
        EnableRefresh();
        return;
    }
    const qint64 bytes = QFileInfo(request.FileName).size();
    label->setText(kInfo + PictureInfoText(size, bytes));
    if (low) {
        LowSrcFile = request.FileName;
        ButtonViewerLOWSRC->setEnabled(bool(viewer()));
    } else {
        const QString name = QFileInfo(request.FileName).fileName();
        // Clearing first keeps the suggestions of an earlier picture from piling up. The first
        // entry, the bare file name, then becomes the current text, while the ALT check box is
        // left as it is.
        ComboALT->clear();
        ComboALT->addItems(PictureAltItems(name, bytes));
        ComboALT->setCurrentIndex(0);
        CheckWidth->setChecked(true);
        EditWidth->SetValue(size.width());
        // Back to pixels, since a unit left on percent would turn a width of 640 into 640%.
        ComboWidth->setCurrentIndex(0);
        CheckHeight->setChecked(true);
        EditHeight->SetValue(size.height());
        ComboHeight->setCurrentIndex(0);
        // The viewer opens the file by this path, not by the link in the field.
        SrcFile = request.FileName;
        ButtonViewerSRC->setEnabled(bool(viewer()));
    }
    EnableRefresh();
}

// The constructor ticked ALT; left so, a re-edited tag without ALT would gain one.
void TFormTagIMG::PrepareReEdit(const ReEditTarget&)
{
    CheckALT->setChecked(false);
}

// A drop goes to SRC, wherever on the dialog it lands; LOWSRC is filled through its own picker.
// The link is derived from the path and converted from Shift_JIS for the field.
void TFormTagIMG::FileDropped(const QString& path)
{
    TGetFilePath dropped;
    dropped.FileName = path;
    dropped.LinkPath = FromSjis(MakeLinkPath(path));
    LoadImage(EditSRC, dropped);
}

bool ExecuteImageDialogFor(const QString& path, QWidget* owner)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagIMG", owner ? owner : (MainForm() ? MainForm()->Window() : nullptr));
    if (!dialog)
        return false;
    // The factory returns a plain QDialog, so the type is tested; with another type the dialog
    // would still open, only without the picture. Loading comes before RunDialog so that the
    // controls are filled when it appears.
    if (auto* img = dynamic_cast<TFormTagIMG*>(dialog.get())) {
        TGetFilePath request;
        request.FileName = path;
        request.LinkPath = FromSjis(MakeLinkPath(path));
        img->LoadImage(img->EditSRC, request);
    }
    RunDialog(*dialog);
    // True means the dialog was run, whatever the user chose in it.
    return true;
}

// ExecuteImageDialogFor asks for the image dialog by this same name, so the strings must stay
// equal and this must run first.
void RegisterLinkTagDialogs()
{
    RegisterModelTagDialog<TFormTagAHref>("TFormTagAHref");
    RegisterModelTagDialog<TFormTagIMG>("TFormTagIMG");
}
