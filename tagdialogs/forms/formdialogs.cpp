#include "tagdialogs/forms/formdialogs.h"

#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/forms/inputdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

QComboBox* NewAccessKeyCombo(const char* objectName)
{
    QComboBox* combo = NewEditCombo(objectName, AccessKeyItems());
    combo->lineEdit()->setMaxLength(1);
    return combo;
}

void RegisterFormTagDialogs()
{
    RegisterModelTagDialog<TFormTagForm>("TFormTagForm");
    RegisterModelTagDialog<TFormTagInput>("TFormTagInput");
    RegisterModelTagDialog<TFormTagLabel>("TFormTagLabel");
    RegisterModelTagDialog<TFormTagOption>("TFormTagOption");
    RegisterModelTagDialog<TFormTagFieldSet>("TFormTagFieldSet");
    RegisterModelTagDialog<TFormTagLegend>("TFormTagLegend");
}
