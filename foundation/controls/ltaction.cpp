/*
 * Runs an action and refreshes its state through a chain of handlers, where the first one to
 * answer true ends the chain. Triggering leads to Execute, which calls Update first so that the
 * enabled test sees the current state.
 */
#include "foundation/controls/ltaction.h"

namespace {
TLtAction::AppHandler& appExecute()
{
    static TLtAction::AppHandler h;
    return h;
}
TLtAction::AppHandler& appUpdate()
{
    static TLtAction::AppHandler h;
    return h;
}
} // namespace

TLtAction::TLtAction(QObject* parent)
    : QAction(parent)
{
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

TLtAction::TLtAction(const QString& text, QObject* parent)
    : TLtAction(parent)
{
    setText(text);
}

void TLtAction::SetApplicationHandlers(AppHandler execute, AppHandler update)
{
    appExecute() = std::move(execute);
    appUpdate() = std::move(update);
}

bool TLtAction::Update()
{
    if (m_list && m_list->UpdateAction(this))
        return true;
    if (appUpdate() && appUpdate()(this))
        return true;
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    // An action executed only by the list or the application has no OnExecute, so it stays enabled
    // only if an update handler takes it or this flag is off.
    if (m_disableIfNoHandler)
        setEnabled(bool(OnExecute));
    return false;
}

bool TLtAction::Execute()
{
    Update();
    if (!isEnabled())
        return false;
    if (m_list && m_list->ExecuteAction(this))
        return true;
    if (appExecute() && appExecute()(this))
        return true;
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return false;
}
