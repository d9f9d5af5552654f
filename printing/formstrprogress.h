#pragma once

// The progress window of a print layout: the text, a bar 0..100 and a cancel
// button. Modeless; each update repaints and lets pending input through, so the
// button can stop a long layout.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormStrProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormStrProgress(QWidget* owner = nullptr);

    void SetText(const QString& text);
    // Line index of last: sets the bar, processes pending events; false once
    // the user has cancelled.
    bool Update(int index, int last);
    bool Cancelled() const { return m_cancelled; }
    int Position() const;
    QPushButton* CancelButton() const { return m_cancel; }

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
};
