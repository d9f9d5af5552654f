#pragma once

// A link field of the tag dialogs: an editable text with a button that opens
// the shared file picker and puts the chosen file's link text into it.

#include <QWidget>

class QComboBox;
class QToolButton;

class TFilePickerField : public QWidget {
    Q_OBJECT
public:
    // kind: the picker's filter set (see FilePickerFilter).
    explicit TFilePickerField(int kind = 0, QWidget* parent = nullptr);

    QComboBox* Edit = nullptr;
    QToolButton* Button = nullptr;
    int Kind = 0;
    int FilterIndex = 0; // the filter the picker opens on, from 1 (0: the first)

    QString Text() const;
    void SetText(const QString& text);
    // Opens the picker; a confirmed choice becomes the text and Picked is
    // emitted with the chosen file's full path.
    void ButtonClick();

signals:
    void Picked(const QString& fileName);
};
