#pragma once

// The highlighter colour dialog "エディタカラー オプション": the colours,
// bold flags, reserved words and extensions of the five highlighter sets,
// edited on copies taken when the dialog is made. OK puts the copies in
// place, saves them and rebuilds the highlighters of the open editors.

#include "foundation/editoropts/editoroptions.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabBar;
class TColorPane;

class TFormOptionColor : public QDialog {
    Q_OBJECT
public:
    explicit TFormOptionColor(QWidget* owner = nullptr);
    ~TFormOptionColor() override;

    // The set shown (tab index), -1 before the first.
    int Shown() const { return m_shown; }
    const std::array<TEditorExtColor, 5>& Sets() const { return m_sets; }
    // The sets take the copies, are saved and the highlighters rebuilt;
    // false (and nothing changed) when the file could not be written.
    bool ButtonOkClick();

    QTabBar* TabControl = nullptr;
    QListWidget* ListBoxColor = nullptr;
    TColorPane* ColorFore = nullptr;
    TColorPane* ColorBack = nullptr;
    QCheckBox* CheckBold = nullptr;
    QPlainTextEdit* MemoReserveWords = nullptr;
    QLineEdit* EditExt = nullptr;
    QCheckBox* CheckOption = nullptr;

private:
    void showSet(int set);
    void selectItem();
    void itemChange();
    void uniteBackground();
    void storeWords();
    QIcon swatch(int item) const;
    void refreshSwatch(int item);

    std::array<TEditorExtColor, 5> m_sets;
    int m_shown = -1;
    bool m_changing = false;
};
