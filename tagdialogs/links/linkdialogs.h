#pragma once

// The link and image dialogs: A with HREF (targets, anchors from the document
// or the linked file) and IMG (the picture's size and ALT suggestions read from
// the file), both taking a file dropped on them.

#include "tagdialogs/base/formtagdialog.h"

#include <QSize>

#include <functional>

class QButtonGroup;
class QLabel;
class QToolButton;
struct TGetFilePath;

// "ハイパーリンクの設定"
class TFormTagAHref : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagAHref(QWidget* owner = nullptr);

    QString LinkedFile; // the file last chosen or dropped (full path)

    TFilePickerField* EditHREF = nullptr;
    QToolButton* QuickButtonHere = nullptr;
    QToolButton* QuickButtonOther = nullptr;
    QToolButton* QuickButtonHTTP = nullptr;
    QToolButton* QuickButtonMail = nullptr;
    QToolButton* QuickButtonFTP = nullptr;
    QCheckBox* CheckAnker = nullptr;
    QComboBox* ComboAnker = nullptr;
    QToolButton* SpeedButtonGetAncher = nullptr;
    QToolButton* SpeedButtonGetAncherTo = nullptr;
    QCheckBox* CheckTarget = nullptr;
    QLineEdit* EditTarget = nullptr;
    QToolButton* QuickButtonTarget = nullptr;
    QToolButton* QuickButtonBlank = nullptr;
    QToolButton* QuickButtonSelf = nullptr;
    QToolButton* QuickButtonParent = nullptr;
    QToolButton* QuickButtonTop = nullptr;
    QCheckBox* CheckTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    QCheckBox* CheckAccessKey = nullptr;
    QComboBox* ComboAccessKey = nullptr;
    QCheckBox* CheckTabindex = nullptr;
    TDialEdit* EditTabindex = nullptr;

    void EnableRefresh() override;
    void ButtonCommonClick() override;

    void QuickButtonClick(QToolButton* button);
    void QuickTargetClick(QToolButton* button);
    // Anchors of the linked file or of the active document.
    void SpeedButtonGetAncherClick();
    // Anchors of a file chosen in the picker.
    void SpeedButtonGetAncherToClick();
    // A file chosen or dropped: its link and its path.
    void SetLinkedFile(const QString& path, const QString& link);
    void FileDropped(const QString& path) override;

private:
    void fillAnchors(const SjisString& text);
};

// "画像の設定"
class TFormTagIMG : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagIMG(QWidget* owner = nullptr);

    QString SrcFile;    // the pictures last loaded (full paths)
    QString LowSrcFile;

    TFilePickerField* EditSRC = nullptr;
    QLabel* LabelSRCInfo = nullptr;
    QPushButton* ButtonViewerSRC = nullptr;
    QCheckBox* CheckLOWSRC = nullptr;
    TFilePickerField* EditLOWSRC = nullptr;
    QLabel* LabelLOWSRCInfo = nullptr;
    QPushButton* ButtonViewerLOWSRC = nullptr;
    QCheckBox* CheckALT = nullptr;
    QComboBox* ComboALT = nullptr;
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckBorder = nullptr;
    TDialEdit* EditBorder = nullptr;
    QCheckBox* CheckHSpace = nullptr;
    TDialEdit* EditHSpace = nullptr;
    QCheckBox* CheckVSpace = nullptr;
    TDialEdit* EditVSpace = nullptr;
    QCheckBox* CheckAlign = nullptr;
    QComboBox* ComboAlign = nullptr;

    // Puts the link into SRC or LOWSRC and reads the picture's size from the
    // file: the information label, and for SRC the ALT suggestions and the size.
    void LoadImage(TFilePickerField* edit, const TGetFilePath& request);
    void PrepareReEdit(const ReEditTarget& target) override;
    void FileDropped(const QString& path) override;
};

// The size of the picture a path names, read from its header (the picture
// formats the program reads); none when it is not a regular file or cannot be
// read as a picture. Devices, FIFOs and folders are never opened.
bool ReadPictureSize(const QString& path, QSize* size);
// Replaces the reading of picture sizes (the program's picture host).
void SetPictureSizeReader(std::function<bool(const QString&, QSize*)> reader);
// The picture viewer the viewer buttons open (modal, without its insert
// command); the buttons stay disabled while none is set.
void SetPictureViewer(std::function<void(const QString& path, QWidget* owner)> viewer);
bool HasPictureViewer();
// Shows a picture in the viewer (modal, without its insert command); false
// while there is none.
bool ShowPicture(const QString& path, QWidget* owner);
// The information of a picture: "<width> × <height> (<bytes> バイト)".
QString PictureInfoText(const QSize& size, qint64 bytes);
// The ALT suggestions for a picture file: its name, then the name with its
// size in three spellings.
QStringList PictureAltItems(const QString& fileName, qint64 bytes);

// Opens the image dialog for a picture dropped on the editor or chosen
// elsewhere: the dialog starts with the picture loaded into SRC. Its owner is
// the main window, or the window given (the picture viewer, which stays on
// top and would hide a dialog of the main window). False without the dialog.
bool ExecuteImageDialogFor(const QString& path, QWidget* owner = nullptr);

void RegisterLinkTagDialogs();
