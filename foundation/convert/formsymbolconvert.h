#pragma once

#include "foundation/convert/symbolconv.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class TEditor;

// The special-character conversion dialog: the rules to apply to the active
// editor's selection, forward or reverse, with HTML and JavaScript presets.
class TFormSymbolConvert : public QDialog {
    Q_OBJECT
public:
    explicit TFormSymbolConvert(QWidget* owner = nullptr);

    QGroupBox* GroupTarget = nullptr;
    QListWidget* CheckListTarget = nullptr;
    QCheckBox* CheckReverse = nullptr;
    QPushButton* ButtonHTML = nullptr;
    QPushButton* ButtonJava = nullptr;
    QPushButton* ButtonAllOff = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The rules checked in the list, and setting them.
    TSymbolRuleSet CheckedRules() const;
    void SetCheckedRules(const TSymbolRuleSet& rules);

    // The list's captions: forward or reverse as CheckReverse says.
    void UpdateCaptions();

    void ButtonHTMLClick();
    void ButtonJavaClick();
    void ButtonAllOffClick();

    // The whole use by the special-character command: created on the active
    // editor's document (MainForm()), owned by owner (none: the main window),
    // shown modally, freed. On OK the checked
    // rules replace the editor's selection and the answer is true; nothing
    // selected, or Cancel: nothing changes and the answer is false.
    static bool Execute(QWidget* owner);

    // Shows the dialog; tests answer it without showing anything. The runner
    // returns QDialog::Accepted or QDialog::Rejected. Empty: QDialog::exec.
    using Runner = std::function<int(TFormSymbolConvert&)>;
    static void SetRunner(Runner runner);

private:
    void FormCreate();
};

// The one program-wide instance while the dialog is shown.
extern TFormSymbolConvert* FormSymbolConvert;
