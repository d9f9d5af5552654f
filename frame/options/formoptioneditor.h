#pragma once

// The editor options dialog "エディタ オプション": three pages of controls,
// each a row of EditorOptionBindings() bound to a field of the editor
// options. OK writes the record and the settings file and applies it to the
// editor of every tab; "保存しないで更新(&N)" applies without writing; Cancel
// changes nothing.

#include "foundation/editoropts/editoroptions.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QListWidget;
class QMenu;
class TColorPane;
class TFormVandrelMain;

struct TEditorOptionBinding {
    enum Kind { Check, Radio, Dial, Edit, TabSize, RulerDigit, LineDigit };
    const char* page;
    const char* group;
    Kind kind;
    const char* name;     // object name(s), split at '|' for a radio group
    const char* caption;  // caption(s)
    bool TEditorOption::*flag = nullptr;
    int TEditorOption::*number = nullptr;
    QString TEditorOption::*text = nullptr;
    int min = 0;
    int max = 0;
};

const QList<TEditorOptionBinding>& EditorOptionBindings();

class TFormOptionEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFormOptionEditor(TFormVandrelMain& form);
    ~TFormOptionEditor() override;

    // Sets every control from EditorOption (done when the dialog is shown).
    void FormShow();
    // Writes the controls into EditorOption; with save the settings file
    // first (false and nothing applied when that fails); then the editor of
    // every tab takes the options.
    bool ButtonOkClick(bool save);
    // The line-break panel follows its switch, the ruler panels theirs.
    void EnableRefresh();

    QMenu* PopupMenuKinsoku = nullptr;
    QListWidget* ListBoxColor = nullptr;
    TColorPane* ColorFore = nullptr;
    TColorPane* ColorBack = nullptr;
    QCheckBox* CheckBold = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFont();
    void kinsokuPreset(int level);
    void checkKinsokuMenu();
    QWidget* buildColorGroup(QWidget* page);
    void selectColor();
    void colorChange();
    QIcon swatch(int item) const;

    TFormVandrelMain& m_form;
    QString m_fontName;
    int m_fontSize = 0;
    // The working copy of the colours: pairs 1-8, the bold flag, the marks.
    std::array<TEditorColorPair, 9> m_colors {};
    bool m_bolds = false;
    std::array<bool, 7> m_marks {};
    bool m_loading = false;
    bool m_shown = false;
};

// The "Other Color..." button of a colour pane of the editor dialogs opens
// the colour dialog on the pane's colour; the chosen colour goes to the pane.
void ConnectOtherColor(TColorPane& pane);

// The editor options command: the dialog, modally.
void ExecuteOptionEditorDialog(TFormVandrelMain& form);
