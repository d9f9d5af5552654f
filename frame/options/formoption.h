#pragma once

// The options dialog "動作環境 オプション": a category tree on the left
// chooses one of the pages on the right. Every control of a page is a row of
// OptionBindings(), bound to one option of the options store by its key, so
// the dialog cannot forget an option and a test can walk the whole table.
// OK copies the controls into LumoOption, saves it to the main settings file
// and applies it to the main window; "保存しないで更新(&N)" applies it without
// saving; Cancel, Escape and the title-bar close change nothing.

#include "foundation/options.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>

class QAbstractButton;
class QIcon;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TCPCConfigTreeView;
class TFormVandrelMain;

enum class TOptionControl {
    Check,      // bool: checked
    Radio,      // a group of radio buttons, names and captions split at '|', values in items
    Combo,      // int: the item index
    EditCombo,  // QString: the editable text, items as suggestions
    Edit,       // QString
    Path,       // QString: a path box with the "…" button
    Dial,       // int: a dial edit from min to max
    TreeGroup,  // a group node of the "タグ" page's option tree (name = key path)
    TreeBox,    // a check box of that tree bound to key (name = key path)
    BootAction, // the start-up radio group with its history count dial
};

struct TOptionBinding {
    const char* page;
    const char* group;  // the group box the control stands in (nullptr: none)
    TOptionControl kind;
    const char* name;     // object name(s)
    const char* caption;  // caption(s)
    const char* key;      // the option's key in LumoOptionFields() (nullptr: none)
    const char* items;    // combo items or radio values, split at '|'
    int min = 0;
    int max = 0;
};

// Every control of the dialog bound to an option, in the order of the pages.
const QList<TOptionBinding>& OptionBindings();
// The page captions in the order of the category tree, a child page after
// its parent with its parent's caption before a '|'.
const QStringList& OptionPages();

class TFormOption : public QDialog {
    Q_OBJECT
public:
    explicit TFormOption(TFormVandrelMain& form);
    ~TFormOption() override;

    // Sets every control from LumoOption (done when the dialog is shown).
    void FormShow();
    // Copies every control into the record; with save, writes the main
    // settings file first (false and nothing applied when that fails); then
    // applies the record to the main window.
    bool ButtonOkClick(bool save);

    // The page whose caption is text becomes the shown one.
    void ShowPage(const QString& text);

    // The "…" button of date combo tag + 1 (0-3; any other tag does
    // nothing): the date-format dialog on that combo's text, which takes
    // the dialog's format on OK.
    void SpeedButtonDateRefClick(int tag);

    // A preset of the "簡単設定(&E)" menu (0-8) fills the controls of the
    // chosen browser.
    void BrowserClickQuick(int preset);

    // Steering controls enable or disable the controls that depend on them.
    void EnableRefresh();

    QTreeWidget* TreeViewCategory = nullptr;
    QLabel* LabelTitle = nullptr;
    TCPCConfigTreeView* TreeViewTag = nullptr;
    QListWidget* ListBrowser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct BrowserCopy {
        QString name, path, options;
        int dde = 0, icon = 0;
        std::array<bool, 4> conv {};
    };

    QWidget* buildPage(const QString& page);
    QWidget* buildBrowserPage();
    void bindRow(const TOptionBinding& row, QWidget* parent, class QBoxLayout* into);
    void readRow(const TOptionBinding& row, TLumoOption& o) const;
    void showRow(const TOptionBinding& row, const TLumoOption& o);
    void listBrowserClick();
    void browseChange();
    void tagNameChange();
    void clearHistory();
    // The program and template boxes' "…" buttons.
    void getExePath(QLineEdit& box);
    void getTemplatePath(QLineEdit& box);
    QString browserLine(int i) const;
    QIcon browserIcon(int n) const;

    TFormVandrelMain& m_form;
    QStackedWidget* m_stack = nullptr;
    QList<QWidget*> m_pages;
    std::array<BrowserCopy, 5> m_browsers {};  // [1..4]
    bool m_browserGuard = false;
    bool m_shown = false;
};

// The image of browser icon choice (0-14) in the main image list; -1 for
// any other choice.
int BrowserIconImage(int choice);

// The OK, "保存しないで更新(&N)" and "キャンセル" row of the options dialogs;
// confirm(save) answers whether the dialog closes.
QHBoxLayout* CreateOptionButtons(QDialog& dialog, std::function<bool(bool save)> confirm);

// The options command: the dialog, modally.
void ExecuteOptionDialog(TFormVandrelMain& form);
