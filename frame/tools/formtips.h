#pragma once

// The tips window "ワンポイント": one tip of the program folder's Tips.TXT at
// a time, with its caption, its text and an optional link; "次を表示" shows
// the next one. The tip shown last and whether the window opens at start-up
// are kept in the main settings file, section "Tips".

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TIniGT;

// One line of the tips file split like comma text: blanks and control
// characters before an item are skipped, a double-quoted item runs to its
// closing quote (a doubled quote inside is one quote), any other item ends at
// a comma, blank or control character.
QStringList SplitTipLine(const QString& line);

// Closes the tips window when it is open (the main window's shutdown).
void CloseTipsWindow();

class TFormTips : public QDialog {
    Q_OBJECT
public:
    // The window of the program (none when it is closed); made on first use.
    static TFormTips* Instance();
    // Shows the window (made when there is none), in front, modeless.
    static TFormTips* ShowTips(QWidget* owner, TIniGT& ini);

    QLabel* LabelCaption = nullptr;
    QLabel* LabelTips = nullptr;
    QLabel* LabelURLTitle = nullptr;
    QLabel* LabelURL = nullptr;
    QCheckBox* CheckBoxView = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonClose = nullptr;

    int TipIndex() const { return m_index; }
    void ButtonNextClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    TFormTips(QWidget* owner, TIniGT& ini);
    void FormShow();
    void FormClose();
    // The tip at the index; false when the line has fewer than two items.
    bool showTip(int index);

    TIniGT& m_ini;
    QStringList m_tips;
    int m_index = -1;
    bool m_closed = false;
};
