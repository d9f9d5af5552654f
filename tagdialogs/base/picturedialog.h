#pragma once

// A picture chosen outside the image dialog (dropped on the main window,
// chosen in the explorer, inserted from the picture viewer) goes into a
// freshly created image dialog before it is shown: the dialog implements
// IPictureTarget, whose LoadImage puts the link into its SRC edit and loads
// the picture.

#include "foundation/controls/filedialogs/getfilepath.h"

#include <QString>

class QWidget;

// The class name the image dialog is registered under (tagdialogregistry.h).
inline constexpr const char* kImageDialogClass = "TFormTagIMG";

class IPictureTarget {
public:
    virtual ~IPictureTarget();
    // picture.FileName is the picture's full path, picture.LinkPath its link text.
    virtual void LoadImage(const TGetFilePath& picture) = 0;
};

// Whether an image dialog is registered.
bool HasImageDialog();

// Creates the image dialog owned by owner, loads the picture file into its
// SRC edit with its link text for the active document (MakeLinkPath), shows
// it modally (it inserts its tag on OK) and frees it. False when there is no
// image dialog.
bool InsertPictureThroughImageDialog(QWidget* owner, const QString& pictureFile);
