#pragma once

// The end of the desktop session (logging out, shutting down): the session
// manager asks the program to commit its data before it ends it.

class QSessionManager;

// What the session manager's commit request lets the program do.
class ISessionCommit {
public:
    virtual ~ISessionCommit() = default;
    // Asks leave to talk to the user; true when granted (then release() is due
    // when the talk is over).
    virtual bool AllowsInteraction() = 0;
    virtual void Release() = 0;
    // Stops the logout: only after the user asked for it.
    virtual void Cancel() = 0;
};

// The commit request of the platform's session manager.
class TSessionManagerCommit : public ISessionCommit {
public:
    explicit TSessionManagerCommit(QSessionManager& manager) : m_manager(manager) {}
    bool AllowsInteraction() override;
    void Release() override;
    void Cancel() override;

private:
    QSessionManager& m_manager;
};
