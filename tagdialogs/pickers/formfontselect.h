#pragma once

// The font-list editor ("フォントの選択"): the chosen fonts of one list, the
// installed fonts, and the saved font lists of FontList.ini.

#include <QDialog>
#include <QPoint>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class TFormFontSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFormFontSelect(QWidget* owner = nullptr);

    QFrame* Panel = nullptr;
    QListWidget* ListSelFont = nullptr;
    QToolButton* ToolbarListUpAdd = nullptr;
    QToolButton* ToolbarListDel = nullptr;
    QToolButton* ToolbarListUp = nullptr;
    QToolButton* ToolbarListDown = nullptr;
    QLineEdit* EditFontName = nullptr;
    QListWidget* ListFontName = nullptr;
    QListWidget* ListFontList = nullptr;
    QPushButton* ButtonFontNameUp = nullptr;
    QPushButton* ButtonFontNameDown = nullptr;
    QPushButton* ButtonFontNameDel = nullptr;
    QPushButton* ButtonFontNameAdd = nullptr;
    QPushButton* ButtonFontNameRep = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The entry that always ends the saved lists.
    static QString NewEntry() { return QStringLiteral("(新規)"); }

    // Fills the chosen fonts from a comma list.
    void SetNewList(const QString& commaList);
    // A comma text of names with every separator written ", ".
    static QString GetList(const QString& commaText);
    // The chosen fonts as a comma text.
    QString ChosenCommaText() const;
    QStringList ChosenFonts() const;
    // The installed fonts (replaceable for tests before the window is shown).
    QStringList InstalledFonts;

    void FormShow();
    void RefreshEnabled();
    void ToolbarListUpAddClick();
    void ToolbarListDelClick();
    void ToolbarListUpClick();
    void ToolbarListDownClick();
    void ListFontNameClick();
    void ListFontListClick();
    void ButtonFontNameAddClick();
    void ButtonFontNameRepClick();
    void ButtonFontNameDelClick();
    void ButtonFontNameUpClick();
    void ButtonFontNameDownClick();
    void ButtonOKClick();
    void ButtonCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool realEntrySelected() const;
    void swapChosen(int delta);
    void swapSaved(int delta);

    bool m_shown = false;
    bool m_filling = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
