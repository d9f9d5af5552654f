#pragma once

// The main window's work at every idle of the event loop, in this order: the
// status bar, the command states, dropped files, the first idle's work, the
// tips, freeing the shortcut list, the completion popup. Parts built later
// hang their step on the hook here; a step whose part is absent is skipped.

#include <QObject>

#include <functional>

class TFormVandrelMain;

class TIdleWork : public QObject {
    Q_OBJECT
public:
    // The idle work of a window (created on first use, a child of it); it
    // becomes the program's idle handler while the window lives.
    static TIdleWork& Of(TFormVandrelMain& form);

    // Set at creation: the first idle closes the splash window and starts the side bar.
    bool FirstIdle = true;
    // Set when the window is shown with tips asked for.
    bool TipsOnIdle = false;
    // Set by the shortcut list window when it closes.
    bool FreeShortcutViewOnIdle = false;

    // The side bar's first start (the explorer page, the macro list).
    std::function<void()> OnSideBarFirstStart;
    // Frees the shortcut list window.
    std::function<void()> OnFreeShortcutView;
    // Creates and pops up the completion popup for the pending request.
    std::function<void()> OnCompletionPopup;

    // One pass of the idle work.
    void ApplicationEventsIdle();

private:
    explicit TIdleWork(TFormVandrelMain& form);
    TFormVandrelMain& m_form;
};
