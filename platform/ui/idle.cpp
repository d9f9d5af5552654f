#include "platform/ui/idle.h"

#include "platform/ui/application.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace ui {

IdleDispatcher::IdleDispatcher() = default;

IdleDispatcher& IdleDispatcher::Instance()
{
    static IdleDispatcher* instance = nullptr;
    if (!instance) {
        instance = new IdleDispatcher;
        // Freed with the application, so that no idle step outlives it.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            instance->setParent(app);
            QObject::connect(app, &QObject::destroyed, [] { instance = nullptr; });
        }
    }
    if (!instance->m_connected) {
        // The loop is about to wait: everything queued has been handled.
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread())) {
            // No exception may leave the loop's own signal: the one boundary shows it.
            QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, instance, [] {
                if (instance)
                    CallGuarded([] {
                        instance->RunOnce();
                        return true;
                    });
            });
            instance->m_connected = true;
        }
    }
    return *instance;
}

void IdleDispatcher::SetHandler(QObject* owner, Handler handler)
{
    disconnect(m_ownerGone);
    m_owner = owner;
    m_handler = std::move(handler);
    if (owner) {
        m_ownerGone = connect(owner, &QObject::destroyed, this, [this, owner] {
            if (m_owner == owner) {
                m_owner = nullptr;
                m_handler = nullptr;
            }
        });
    }
}

int IdleDispatcher::TakeOver(Handler handler)
{
    const int token = m_nextToken++;
    m_takers.push_back({token, std::move(handler)});
    return token;
}

void IdleDispatcher::HandBack(int token)
{
    m_takers.erase(std::remove_if(m_takers.begin(), m_takers.end(), [token](const Taker& t) { return t.token == token; }),
                   m_takers.end());
}

void IdleDispatcher::RunOnce()
{
    // A copy: the handler may take the idle time over, hand it back or
    // replace itself while it runs (a dialog opened from idle work).
    const Handler h = m_takers.empty() ? m_handler : m_takers.back().handler;
    if (h)
        h();
}

} // namespace ui
