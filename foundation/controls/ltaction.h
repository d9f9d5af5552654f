#pragma once

// The light action of the main window's commands. Execute and Update ask the
// action list, then the application-wide handler, then the action's own
// handler; they never pass the action round the controls of the form.

#include <QAction>

#include <functional>

class TLtAction;

// The list an action belongs to, with its own execute and update handlers
// (each answers whether it handled the action).
class TLtActionList : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(TLtAction*)>;
    explicit TLtActionList(QObject* parent = nullptr) : QObject(parent) {}

    Handler OnExecute;
    Handler OnUpdate;

    bool ExecuteAction(TLtAction* a) { return OnExecute && OnExecute(a); }
    bool UpdateAction(TLtAction* a) { return OnUpdate && OnUpdate(a); }
};

class TLtAction : public QAction {
    Q_OBJECT
public:
    using Handler = std::function<void(TLtAction*)>;
    using AppHandler = std::function<bool(TLtAction*)>;

    explicit TLtAction(QObject* parent = nullptr);
    TLtAction(const QString& text, QObject* parent = nullptr);

    // Actions that share a handler tell their variant by this number.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    TLtActionList* ActionList() const { return m_list; }
    void SetActionList(TLtActionList* list) { m_list = list; }
    bool DisableIfNoHandler() const { return m_disableIfNoHandler; }
    void SetDisableIfNoHandler(bool on) { m_disableIfNoHandler = on; }

    Handler OnExecute;
    Handler OnUpdate;

    // The application's action events (one for the whole program).
    static void SetApplicationHandlers(AppHandler execute, AppHandler update);

    // Updates first; when enabled, the list, the application and OnExecute
    // are tried in that order. True when one of them handled it. Triggering
    // the action (menu, toolbar, shortcut) calls it.
    bool Execute();
    // The list, the application and OnUpdate in that order; when none
    // handled it and DisableIfNoHandler is on, the action is enabled exactly
    // when it has an OnExecute handler.
    bool Update();

private:
    int m_tag = 0;
    TLtActionList* m_list = nullptr;
    bool m_disableIfNoHandler = true;
};
