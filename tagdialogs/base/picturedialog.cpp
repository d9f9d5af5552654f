/*
 * Creates the registered image dialog, hands it the picture if it implements IPictureTarget, and
 * runs it; the unique_ptr frees it on return.
 */
#include "tagdialogs/base/picturedialog.h"

#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/tagdialogregistry.h"

#include <QDialog>

IPictureTarget::~IPictureTarget() = default;

bool HasImageDialog()
{
    return HasTagDialog(kImageDialogClass);
}

bool InsertPictureThroughImageDialog(QWidget* owner, const QString& pictureFile)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog(kImageDialogClass, owner);
    if (!dialog)
        return false;
    if (auto* target = dynamic_cast<IPictureTarget*>(dialog.get())) {
        TGetFilePath picture;
        InitGetFilePath(picture);
        picture.Kind = 2;  // a picture
        picture.Executed = true;
        picture.FileName = pictureFile;
        picture.LinkPath = cp932::toUnicode(MakeLinkPath(pictureFile));
        target->LoadImage(picture);
    }
    RunDialog(*dialog);
    // True says that a dialog was created and run, even if it took no picture or the user
    // cancelled it.
    return true;
}
