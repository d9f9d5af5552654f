#pragma once

// The completion popup at the caret of an HTML document: a one-line edit the
// user keeps typing into and a list of candidates below it (above it near the
// bottom of the screen) that follows what is typed. Choosing inserts the text
// into the document, the caret often inside it, and may ask for the next
// completion at once. One popup at a time; it frees itself when it closes.

#include "platform/text/sjisstring.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLineEdit;
class QListWidget;

class TFormAutoComplete : public QWidget {
    Q_OBJECT
public:
    explicit TFormAutoComplete(QWidget* owner);
    ~TFormAutoComplete() override;

    // Creates the popup for the pending completion request and pops it up.
    static TFormAutoComplete* PopupPending(QWidget* owner);

    int Mode = 0;                 // 0 element names, 1 attribute names, 2 values
    SjisString ElementName;       // as written (modes 1 and 2)
    SjisString CaretAttribute;    // upper case (mode 2)

    SjisString ClosingText;       // inserted after the caret
    bool ReEditAfter = false;     // the tag opens in its dialog after the insertion
    bool ContinueAfter = false;   // the next attribute completion follows
    // "entry,KIND" for every attribute entry (ATTRI entries are drawn in bold).
    std::vector<SjisString> EntryKinds;

    QLineEdit* EditComplete = nullptr;
    QFrame* PanelMain = nullptr;
    QListWidget* ListBoxComplete = nullptr;

    // Fills the list for the mode and shows the popup at the caret; with no
    // attribute candidates the popup ends unseen.
    void Popup();
    // Takes the choice into the edit and the closing text and closes the
    // popup; keyText "" for Enter, double-click and F2, " " for Space.
    void Accept(const SjisString& keyText);

    // The candidates as offered (tests read them).
    const std::vector<SjisString>& Candidates() const { return m_candidates; }
    // Whether the entry is drawn in bold.
    bool IsBoldEntry(int row) const;

    static constexpr int kWidth = 247;
    static constexpr int kRowHeight = 14;
    static constexpr int kVisibleRows = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void editChanged();
    void moveSelection(int delta);
    void selectRow(int row);
    void finish();
    void end();

    std::vector<SjisString> m_candidates;
    bool m_closing = false;
};
