#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The save code dialog: the character code and line end used when the active
// document is next saved.
class TFormCodeSet : public QDialog {
    Q_OBJECT
public:
    explicit TFormCodeSet(QWidget* owner = nullptr);

    QLabel* LabelKanji = nullptr;
    QComboBox* ComboKanji = nullptr;
    QLabel* LabelRet = nullptr;
    QComboBox* ComboRet = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void FormCreate() {}

    // The whole use: the combos set from flags, shown modally, freed. On OK
    // flags gets the chosen code and line end (other bits unchanged) and the
    // answer is true; the caller then marks the document modified and runs
    // its change handler. On Cancel nothing changes.
    static bool Execute(QWidget* owner, int& flags);
};

// The one program-wide instance while the dialog is shown.
extern TFormCodeSet* FormCodeSet;
