#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TEditor;

// "指定行に移動": moves the caret of a document to a line and a column.
class TFormGoLine : public QDialog {
    Q_OBJECT
public:
    TFormGoLine(TEditor* editor, QWidget* owner = nullptr);

    QLineEdit* EditLine = nullptr;
    QLineEdit* EditCol = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Moves the caret: a line or column that is not a whole number above 0
    // leaves that coordinate as it is.
    void ButtonOkClick();

    // Creates the dialog on the editor, shows it modally and frees it.
    static void Execute(TEditor* editor, QWidget* owner);

private:
    TEditor* m_editor;
};
