#pragma once

// "すべて置換中": the progress of a replace-all. It takes the program's idle
// time over while it runs, so that the main window's own idle work rests and
// the window's buttons still answer: each idle step replaces hits for a short
// slice of time, shows the count and asks to be called again at once.
// "スピードアップ(&S)" stops the repainting of the document until the end;
// "キャンセル" stops after the hit being replaced. The whole run is one undo
// step of the document.

#include "platform/text/sjisstring.h"

#include <QDialog>

class QElapsedTimer;

class QLabel;
class QPushButton;
class TFormReplace;
class TVellEditorEx;

class TFormReplacing : public QDialog {
    Q_OBJECT
public:
    TFormReplacing(TFormReplace& owner, TVellEditorEx& editor, SjisString replaceText, bool down);
    ~TFormReplacing() override;

    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    int Count = 0;
    int Advance = 0;
    bool SpeedUp = false;

    // One idle step: hits replaced for one time slice.
    void OnIdle();
    void Button1Click();
    void Button2Click() { finish(); }

    // Runs the window modally until every hit is replaced or it is cancelled.
    int Run();

    // The length of one idle step's slice (ms): short enough that the buttons
    // answer and the count moves several times a second.
    static constexpr int kSliceMs = 40;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { finish(); }

private:
    void FormShow();
    void finish();
    // One slice of hits downwards; false when no hit is left.
    bool replaceForward(const QElapsedTimer& slice);

    TFormReplace& m_owner;
    TVellEditorEx& m_editor;
    SjisString m_text;
    int m_idleToken = 0;
    bool m_down;
    bool m_started = false;  // the first hit has been searched for
    bool m_running = false;
    bool m_updatesHeld = false;
};
