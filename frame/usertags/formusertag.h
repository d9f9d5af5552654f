#pragma once

// The dialog of one user tag "ユーザータグのプロパティ": its name, its text
// (a "|" marks where the caret goes) and its key. On OK a key that a command
// or another user tag already has is offered to this tag.

#include "platform/text/sjisstring.h"

#include <QDialog>
#include <QKeySequence>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class THotKey;
class TFormVandrelMain;
class TZMinMax;

class TFormUserTag : public QDialog {
    Q_OBJECT
public:
    // editing: the line of the tag in UserTagLines (-1 for a new tag), which
    // the search for a clashing user tag passes over.
    TFormUserTag(QWidget* owner, TFormVandrelMain& form, int editing);
    ~TFormUserTag() override;

    void SetValues(const SjisString& name, const SjisString& text, const QKeySequence& key);
    SjisString Name() const;
    SjisString Text() const;
    QKeySequence Key() const;

    QLineEdit* EditName = nullptr;
    QPlainTextEdit* EditValue = nullptr;
    THotKey* HotKey = nullptr;
    QLabel* LabelHint = nullptr;
    QLabel* LabelCaret = nullptr;
    QToolButton* ButtonSpecial = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonList = nullptr;
    TZMinMax* ZMinMax = nullptr;

    // OK: the key's clashes are settled, then the dialog closes unless the
    // user cancelled.
    void ButtonOKClick();
    void ButtonListClick();
    void LabelCaretClick();
    void EnabledRefresh();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // False when the user chose Cancel in a question (the dialog stays open).
    bool settleKeyClashes();

    TFormVandrelMain& m_form;
    int m_editing;
};
