#pragma once

// The program's idle work: one handler runs each time the event queue has
// been emptied and the loop is about to wait for more. A window that needs the
// idle time for itself (a long replace, an organiser) takes it over and hands
// it back; while it holds it, only its own handler runs.

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <vector>

namespace ui {

class IdleDispatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // The one dispatcher of the running application (created on first use,
    // after the application object exists).
    static IdleDispatcher& Instance();

    // The handler that runs when nobody has taken the idle time over, for as
    // long as owner lives (a later call replaces it).
    void SetHandler(QObject* owner, Handler handler);
    // Takes the idle time over until HandBack with the answered token.
    int TakeOver(Handler handler);
    // Gives the idle time back; a token that does not hold it changes nothing
    // (a window that closes twice).
    void HandBack(int token);
    bool TakenOver() const { return !m_takers.empty(); }

    // One idle step: runs the handler that holds the idle time now. Tests and
    // benchmarks call it directly; the event loop calls it when it would block.
    void RunOnce();

private:
    IdleDispatcher();
    struct Taker {
        int token;
        Handler handler;
    };
    Handler m_handler;
    QObject* m_owner = nullptr;
    std::vector<Taker> m_takers;
    int m_nextToken = 1;
    bool m_connected = false;
    QMetaObject::Connection m_ownerGone;
};

} // namespace ui
