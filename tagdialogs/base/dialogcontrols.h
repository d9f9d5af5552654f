#pragma once

// Small builders for the controls the tag dialogs are made of, so that a
// dialog's constructor reads as its list of controls.

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QRadioButton;
class QToolButton;
class QWidget;
class TDialEdit;

QCheckBox* NewCheck(const char* objectName, const QString& caption, bool checked = false);
QRadioButton* NewRadio(const char* objectName, const QString& caption, bool checked = false);
// A dial from min to max showing value; maxLength 0: no limit on the text.
TDialEdit* NewDial(const char* objectName, int min, int max, int value, int maxLength = 0);
// A drop-down list (not editable) with current chosen.
QComboBox* NewList(const char* objectName, const QStringList& items, int current = 0);
// An editable combo box.
QComboBox* NewEditCombo(const char* objectName, const QStringList& items = {});

// The "リファレンス" button of a dialog's top row; off while the reference
// is switched off, as on the tag dialogs.
QToolButton* NewReferenceButton();

// The items of the access-key lists: "0" to "9", "#", "*", "A" to "Z".
QStringList AccessKeyItems();
// An editable list of one character with those items.
QComboBox* NewAccessKeyCombo(const char* objectName);

// A row of widgets, left-aligned, as one widget.
QWidget* RowOf(std::vector<QWidget*> widgets);
// lead in the first column of grid, controls side by side in the second.
void AddGridRow(QGridLayout* grid, QWidget* lead, std::vector<QWidget*> controls);
