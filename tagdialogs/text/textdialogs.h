#pragma once

// The text and structure tag dialogs, each a model tag dialog registered with
// its re-edit handler.

#include "tagdialogs/base/formtagdialog.h"

class QRadioButton;

// "改行の設定": BR with CLEAR.
class TFormTagBRClear : public TFormModelTagDialog {
    Q_OBJECT
public:
    explicit TFormTagBRClear(QWidget* owner = nullptr);

    QCheckBox* CheckClear = nullptr;
    QRadioButton* RadioClearAll = nullptr;
    QRadioButton* RadioClearLeft = nullptr;
    QRadioButton* RadioClearRight = nullptr;
};

// Registers every dialog of this file with the dialog registry.
void RegisterTextTagDialogs();
