#pragma once

class QCheckBox;
class QGridLayout;
class QRadioButton;
class TFormModelTagDialog;

// The ALIGN row of HR and the headings: "配置(&A)" (unchecked) with "左(&L)",
// "中央(&E)" (chosen) and "右(&R)", bound to ALIGN as LEFT, CENTER or RIGHT.
void AddAlignRadios(TFormModelTagDialog& dialog, QGridLayout* grid, QCheckBox*& check, QRadioButton*& left,
                    QRadioButton*& centre, QRadioButton*& right);
