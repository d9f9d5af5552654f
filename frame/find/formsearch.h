#pragma once

// The find window "文字列の検索" and the replace window "文字列の置換" (built
// on it). Both search the active document with the document editor's extended
// search; each keeps its options in its own section of the main ini and its
// texts in history combo boxes of Misc.ini. While either window is active the
// command shortcuts are taken off, so that typing in it runs no command.
// Both are created on first use and live as long as the main window.

#include "frame/editor/editorex.h"
#include "platform/text/sjisstring.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QGridLayout;
class TFormVandrelMain;
class THistoryComboBox;
class TVellEditorEx;

// Which window find next and find previous use: set while the replace window
// was the last one activated.
extern bool ReplaceWindowLastUsed;

class TFormSearch : public QDialog {
    Q_OBJECT
public:
    // The find window of the main window (created on first use when create).
    static TFormSearch* Of(TFormVandrelMain& main, bool create = true);
    ~TFormSearch() override;

    THistoryComboBox* ComboBoxSearch = nullptr;
    QCheckBox* CheckBoxCase = nullptr;
    QCheckBox* CheckBoxWord = nullptr;
    QCheckBox* CheckBoxFuzzy = nullptr;
    QCheckBox* CheckBoxRegExp = nullptr;
    QRadioButton* RadioUp = nullptr;
    QRadioButton* RadioDown = nullptr;
    QCheckBox* CheckBoxSento = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonClose = nullptr;

    QString SectionName;
    SjisString FindText;
    TExSearchOptions Options = 0;

    // The enabled states that follow the search text.
    virtual void ComboBoxSearchChange();
    // Searches once in the chosen direction; the message panel says so when
    // nothing is found.
    void ButtonSearchClick();
    void ButtonCloseClick() { hide(); }
    // Options from the check boxes; a regular expression's \n made to match
    // the CR LF of a line end; the start box moves the caret (once).
    void SetOptions();
    // FindNext or FindPrev on the active editor, the found row kept away from
    // the top and bottom fifth of the view. False when nothing was found or
    // the pattern is invalid (its message shown).
    bool DoFind();
    // A replacement's \n as CR LF, \t as TAB and \\ as one backslash (other
    // backslashes stay), stepping over double-byte characters.
    static SjisString UnescapeReplaceText(const SjisString& text);
    // A pattern's \n as \r\n, an escaped backslash kept as it is.
    static SjisString AdjustRegExpLineBreaks(const SjisString& pattern);

    // The six options written into the section (at the end of the program).
    void SaveSettings();
    TFormVandrelMain& Main() const { return m_main; }

protected:
    TFormSearch(TFormVandrelMain& main, const QString& sectionName, const QString& historySection);
    // The search box's text in CP932 into FindText; false (with a message)
    // when it holds characters CP932 lacks.
    bool takeFindText();
    // The active editor with the find string and options of this window.
    TVellEditorEx* prepareEditor();
    void notFound();
    void loadSettings();
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    virtual void activated();

    TFormVandrelMain& m_main;
    QVBoxLayout* m_root = nullptr;
    QGridLayout* m_texts = nullptr;
    QVBoxLayout* m_buttons = nullptr;
    bool m_shortcutsCleared = false;
};

class TFormReplace : public TFormSearch {
    Q_OBJECT
public:
    static TFormReplace* Of(TFormVandrelMain& main, bool create = true);

    THistoryComboBox* ComboBoxReplace = nullptr;
    QPushButton* ButtonReplace = nullptr;
    QPushButton* ButtonReplaceAll = nullptr;

    SjisString ReplaceText;

    void ComboBoxSearchChange() override;
    // Replaces hit by hit, asking about each one.
    void ButtonReplaceClick();
    // Replaces every hit from the caret on, through the progress window.
    void ButtonReplaceAllClick();
    // The question for one hit, placed beside the caret: Yes, No, Cancel or All.
    int AskReplace(TVellEditorEx& editor);

    // Replaces the hit DoFind found and puts the caret at its start + advance:
    // Failed (a read-only document, or no hit) or More.
    enum class Step { Failed, More };
    static Step ReplaceFound(TVellEditorEx& editor, const SjisString& text, int advance);

private:
    explicit TFormReplace(TFormVandrelMain& main);
    // Steps 1, 2 and 4 of both replace roads: texts, histories, options, the
    // find mark. False when a text cannot be used (nothing changes).
    TVellEditorEx* prepareReplace();
    void replaceAll(TVellEditorEx& editor, int startCount);
    void activated() override;
};
