#pragma once

// The rows the three frame dialogs share: each builds its controls into a grid
// and binds them to the dialog's model in one call.

#include "tagdialogs/base/formtagdialog.h"

class QLabel;

// "境界線(&B)": 1 or 0.
void BindFrameBorder(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QRadioButton*& yes,
                     QRadioButton*& no);
// "スクロール バー(&S)": YES, NO or AUTO.
void BindScrolling(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, QRadioButton*& yes,
                   QRadioButton*& no, QRadioButton*& automatic);
// BORDERCOLOR in a colour frame starting at "#000000".
TFrameColor* BindBorderColor(TFormModelTagDialog& d, QGridLayout* grid, QCheckBox*& check, const QString& caption);
void BindTextRow(TFormModelTagDialog& d, QGridLayout* grid, const char* attribute, const char* checkName,
                 const QString& caption, const char* editName, bool checked, QCheckBox*& check, QLineEdit*& edit);
// "ページ(&P)": SRC, always written, with the file picker for pages.
TFilePickerField* BindFramePage(TFormModelTagDialog& d, QGridLayout* grid);
// The common-attributes button: TITLE (and, in XHTML mode, the name as ID)
// are lent to the record and taken back, so the dialog writes them once.
void LendTitleAndName(TFormModelTagDialog& d, QCheckBox* checkTitle, QLineEdit* editTitle, QCheckBox* checkName,
                      QLineEdit* editName);
