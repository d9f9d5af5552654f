#pragma once

#include "tagdialogs/base/commonparam.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TDialEdit;

// "共通属性の設定": the common attributes of one tag, its other attributes and
// its event handlers, on three pages.
class TFormCommonOption : public QDialog {
    Q_OBJECT
public:
    explicit TFormCommonOption(QWidget* owner = nullptr);
    ~TFormCommonOption() override;

    // Edits param: on OK the record gets the edited values and true is answered;
    // otherwise the record stays exactly as it was.
    static bool Execute(TCommonParam& param);

    TCommonParam EditParam;
    SjisString ElementName;

    // Loads EditParam into the controls (what showing the dialog does).
    void FormShow();
    // Reads the controls back into EditParam (what OK does before closing). A
    // control still showing what FormShow put there keeps the record's bytes;
    // a changed text that code page 932 cannot hold is refused with a message,
    // false is answered and EditParam stays as it was.
    bool ButtonOKClick();
    void EnableRefresh();

    // The controls, named as the form names them.
    QTabWidget* PageControlCommon = nullptr;
    QCheckBox* CheckStyle = nullptr;
    QComboBox* ComboStyle = nullptr;
    QToolButton* SpeedButtonStyle = nullptr;
    QCheckBox* CheckClass = nullptr;
    QComboBox* ComboClass = nullptr;
    QCheckBox* CheckID = nullptr;
    QComboBox* ComboID = nullptr;
    QCheckBox* CheckTitle = nullptr;
    QLineEdit* EditTitle = nullptr;
    QCheckBox* CheckLang = nullptr;
    QComboBox* ComboLang = nullptr;
    QCheckBox* CheckDir = nullptr;
    QWidget* PanelDir = nullptr;
    QRadioButton* RadioDirLeft = nullptr;
    QRadioButton* RadioDirRight = nullptr;
    QCheckBox* CheckAccessKey = nullptr;
    QComboBox* ComboAccessKey = nullptr;
    QCheckBox* CheckTabindex = nullptr;
    TDialEdit* EditTabindex = nullptr;

    QTreeWidget* ListViewProperty = nullptr;
    QPushButton* ButtonPropertyAdd = nullptr;
    QPushButton* ButtonPropertyDelete = nullptr;
    QLineEdit* EditProperty = nullptr;
    QLineEdit* EditPropValue = nullptr;

    QTreeWidget* ListViewEvent = nullptr;
    QPushButton* ButtonEventAdd = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QComboBox* ComboEvent = nullptr;
    QLineEdit* EditEventCode = nullptr;

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QToolButton* ButtonRefference = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One of the eight common attributes: its box, its record fields, what
    // its control shows and the value read from it.
    struct Slot {
        QCheckBox* check;
        bool TCommonParam::*use;
        SjisString TCommonParam::*value;
        QWidget* control;
        std::function<QString()> shown;
        std::function<SjisString()> read;
        bool loaded = false;   // FormShow put the record's value into the control
        QString shownAtLoad;
    };
    std::vector<Slot> m_slots;

    void addOrChangeRow(QTreeWidget* list, const QString& name, const QString& value);
    void deleteSelectedRow(QTreeWidget* list);
    bool m_shown = false;
};

// The section of StyleHist.ini for an element (TH shares TD's history).
QString StyleHistorySection(const SjisString& elementName);
// The lines of ScriptEvent.dic, read once per run.
QStringList ScriptEventNames();
