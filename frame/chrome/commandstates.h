#pragma once

// The enabled and checked states of the commands. Commands never set their
// own state: one routine walks a table of rules at every idle (and before the
// tab menu opens) and puts each command into the state its rule computes from
// the active document and the window. Each part of the program registers the
// rules of its own commands; a rule whose command does not exist (its part is
// not in this build) is skipped. Commands are found by their object names.

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class IMainForm;
class QAction;
class QWidget;
class TEditor;

// The documents a window of the chrome looks at: its own when it is the main
// window, else (a window of tests, a tool window) the registered main window's.
IMainForm* MainFormOf(QWidget* window);

// What the rules look at, gathered once per pass.
struct TCommandContext {
    IMainForm* form = nullptr;
    TEditor* editor = nullptr;  // the active editor, none without tabs
    int tab = -1;               // the active tab
    int tabs = 0;               // the number of tabs
    bool titled = false;        // the active document has a file
    bool clipboardText = false; // the clipboard holds text
    bool selected = false;      // the active editor has a selection
};

enum class TCommandStateKind { Enabled, Checked };

struct TCommandStateRule {
    std::vector<const char*> commands;  // object names
    TCommandStateKind kind;
    std::function<bool(const TCommandContext&)> state;
};

class TCommandStates : public QObject {
    Q_OBJECT
public:
    // The rules of a window (created with the window's own table on first use,
    // a child of the window).
    static TCommandStates& Of(QWidget* window);

    // Adds rules after those already there (evaluated in that order).
    void Register(std::vector<TCommandStateRule> rules);
    // Commands appeared or went away: look the names up again at the next pass.
    void Invalidate() { m_resolved = false; }

    // One pass over every rule.
    void Update();
    // The context the rules see now.
    TCommandContext Context() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TCommandStates(QWidget* window);
    void resolve();

    struct Entry {
        TCommandStateRule rule;
        std::vector<QPointer<QAction>> actions;
    };
    QWidget* m_window;
    std::vector<Entry> m_entries;
    bool m_resolved = false;
    bool m_clipboardText = false;
};
