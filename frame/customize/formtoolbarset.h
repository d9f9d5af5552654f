#pragma once

// "ツール バーとメニューのカスタマイズ": edits the 28 bar item lists and the
// titles of the toolbars and of the tag palette's custom page. Every change
// goes into the lists at once; the bars are built again when the dialog
// closes, and the lists reach ToolCust.ini at the end of the program.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TCommandCatalogue;
class TFormVandrelMain;
class TZMinMax;

class TFormToolbarSet : public QDialog {
    Q_OBJECT
public:
    explicit TFormToolbarSet(TFormVandrelMain& form);
    ~TFormToolbarSet() override;

    QLabel* LabelToolbar = nullptr;
    QComboBox* ComboBoxToolbar = nullptr;
    QListWidget* ListBoxToolbar = nullptr;
    QLineEdit* EditToolName = nullptr;
    QLabel* LabelCommand = nullptr;
    QComboBox* ComboBoxCommand = nullptr;
    QListWidget* ListBoxCommand = nullptr;
    QToolButton* ToolbarButtonSepalate = nullptr;
    QToolButton* ToolbarButtonAdd = nullptr;
    QToolButton* ToolbarButtondelete = nullptr;
    QToolButton* ToolbarButtonUp = nullptr;
    QToolButton* ToolbarButtonDown = nullptr;
    QPushButton* ButtonReset = nullptr;
    QPushButton* ButtonClose = nullptr;
    TZMinMax* ZMinMax = nullptr;

    // The choosers filled, their first entries chosen (also after a reset).
    void FormShow();
    // Any close: the bars built again from the lists.
    void FormClose();
    void ComboBoxToolbarChange();
    void ComboBoxCommandChange();
    void EnabledRefresh();
    void ToolbarButtonSepalateClick();
    void ToolbarButtonAddClick();
    void ToolbarButtondeleteClick();
    void ToolbarButtonUpClick();
    void ToolbarButtonDownClick();
    void EditToolNameChange();
    void ButtonCloseClick();
    void ButtonResetClick();
    // The shown rows back into the chosen item list.
    void StoreList();

    // The list chosen (0-27) and the selected row of ListBoxToolbar (-1 none).
    int ChosenList() const;
    int SelectedRow() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString chooserEntry(int list) const;
    void insertRow(const QString& row);
    void exchange(int a, int b);

    TFormVandrelMain& m_form;
    TCommandCatalogue& m_catalogue;
    bool m_shown = false;
};

// The toolbar customisation command: the dialog, modal, then freed.
void ExecuteToolbarSetDialog(TFormVandrelMain& form);
